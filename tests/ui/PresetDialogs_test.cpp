// The preset file dialog and the "Replace preset?" alert in real windows (JUCE's own dialog:
// the private display has no zenity or kdialog): a save under a name typed without extension
// onto an existing preset asks first and writes only on "Replace"; a dialog or alert answered
// after its editor closed changes nothing. Run by DisplaySuite.UnderXvfb.
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"
#include "support/TemporaryHome.h"
#include "ui/editor/PresetBrowsing.h"

namespace
{
// Upper bound for the window system to show or close a window, and for a click to be handled.
constexpr int dialogTimeoutMs = 5000;

const qn01::PresetFileKind dialogsKind { "QN-Test", ".qntest", " already exists." };

// Stands in for an editor: a window that holds the open dialog.
struct DialogOwner : juce::Component
{
    DialogOwner()
    {
        setSize(400, 200);
        setVisible(true);
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setTopLeftPosition(40, 40);
    }
    ~DialogOwner() override { removeFromDesktop(); }

    std::unique_ptr<juce::FileChooser> activeChooser;
};

juce::Component* frontModal()
{
    return juce::ModalComponentManager::getInstance()->getModalComponent(0);
}

template <typename Type>
Type* findChild(juce::Component& parent, const std::function<bool(Type&)>& matches = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*>(child); typed != nullptr && (! matches || matches(*typed)))
            return typed;
        if (auto* inner = findChild<Type>(*child, matches))
            return inner;
    }
    return nullptr;
}

// Clicks the button of the front modal window that reads text; false when there is none.
bool clickButton(const juce::String& text)
{
    auto* window = frontModal();
    auto* button =
        window != nullptr
            ? findChild<juce::TextButton>(*window, [&text](juce::TextButton& b) { return b.getButtonText() == text; })
            : nullptr;
    if (button == nullptr)
        return false;
    button->triggerClick();
    return true;
}

template <typename Window>
Window* waitForModal()
{
    korvale::test::pumpUntil([] { return dynamic_cast<Window*>(frontModal()) != nullptr; }, dialogTimeoutMs);
    return dynamic_cast<Window*>(frontModal());
}

juce::File presetFolder(const korvale::test::TemporaryHome& home)
{
    return home.path().getChildFile(".config/Korvale Audio/QN-Test/Presets");
}
} // namespace

TEST(OnDisplay, PresetSaveDialogAsksBeforeReplacingUnderTheRightExtension)
{
    KORVALE_REQUIRE_DISPLAY();
    for (const auto* answer : { "Cancel", "Replace" })
    {
        korvale::test::TemporaryHome home;
        const auto folder = presetFolder(home);
        folder.createDirectory();
        const auto mix = folder.getChildFile("Mix.qntest");
        mix.replaceWithText("old");

        DialogOwner owner;
        juce::StringArray written;
        qn01::PresetFileHandlers handlers;
        handlers.write = [&written](const juce::File& file) {
            written.add(file.getFileName());
            file.replaceWithText("saved");
        };
        ASSERT_EQ(qn01::launchPresetFileChooser(owner, owner.activeChooser, true, folder, dialogsKind,
                                                [&owner, &handlers](const juce::File& file, bool save) {
                                                    qn01::handlePresetFileResult(owner, file, save, dialogsKind,
                                                                                 handlers);
                                                }),
                  qn01::ChooserLaunch::launched);
        // One dialog at a time.
        EXPECT_EQ(qn01::launchPresetFileChooser(owner, owner.activeChooser, false, folder, dialogsKind, {}),
                  qn01::ChooserLaunch::alreadyOpen);

        auto* dialog = waitForModal<juce::FileChooserDialogBox>();
        ASSERT_NE(dialog, nullptr) << "no file dialog";
        EXPECT_EQ(dialog->getName(), "Save QN-Test preset");
        auto* browser = findChild<juce::FileBrowserComponent>(*dialog);
        ASSERT_NE(browser, nullptr);
        browser->setFileName("Mix");
        ASSERT_TRUE(clickButton("Save")) << answer;

        auto* alert = waitForModal<juce::AlertWindow>();
        ASSERT_NE(alert, nullptr) << "no replace question";
        EXPECT_EQ(alert->getName(), "Replace preset?");
        EXPECT_TRUE(alert->getDescription().endsWith(". Mix.qntest already exists.")) << alert->getDescription();
        EXPECT_EQ(owner.activeChooser, nullptr) << "the dialog is gone once it answered";
        EXPECT_TRUE(written.isEmpty());

        ASSERT_TRUE(clickButton(answer));
        ASSERT_TRUE(korvale::test::pumpUntil([] { return frontModal() == nullptr; }, dialogTimeoutMs));
        korvale::test::pumpPendingMessages(dialogTimeoutMs);

        const bool replace = juce::String(answer) == "Replace";
        EXPECT_EQ(written.joinIntoString("|"), replace ? "Mix.qntest" : "") << answer;
        EXPECT_EQ(mix.loadFileAsString(), replace ? "saved" : "old") << answer;
    }
}

TEST(OnDisplay, PresetDialogAndAlertAnsweredAfterTheirEditorClosedChangeNothing)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::TemporaryHome home;
    const auto folder = presetFolder(home);
    folder.createDirectory();
    const auto mix = folder.getChildFile("Mix.qntest");
    mix.replaceWithText("old");
    int results = 0;
    int replaced = 0;

    // Closing the editor closes its dialog; nothing is reported.
    auto owner = std::make_unique<DialogOwner>();
    ASSERT_EQ(qn01::launchPresetFileChooser(*owner, owner->activeChooser, false, folder, dialogsKind,
                                            [&results](const juce::File&, bool) { ++results; }),
              qn01::ChooserLaunch::launched);
    ASSERT_NE(waitForModal<juce::FileChooserDialogBox>(), nullptr);
    owner.reset();
    EXPECT_TRUE(korvale::test::pumpUntil([] { return frontModal() == nullptr; }, dialogTimeoutMs));
    korvale::test::pumpPendingMessages(dialogTimeoutMs);
    EXPECT_EQ(results, 0);

    // The alert outlives its editor; "Replace" then writes nothing.
    owner = std::make_unique<DialogOwner>();
    qn01::showReplacePresetAlert(*owner, mix, dialogsKind, [&replaced, &mix] {
        ++replaced;
        mix.replaceWithText("saved");
    });
    ASSERT_NE(waitForModal<juce::AlertWindow>(), nullptr);
    owner.reset();
    ASSERT_TRUE(clickButton("Replace"));
    ASSERT_TRUE(korvale::test::pumpUntil([] { return frontModal() == nullptr; }, dialogTimeoutMs));
    korvale::test::pumpPendingMessages(dialogTimeoutMs);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(mix.loadFileAsString(), "old");
}

// A menu item chosen (by keyboard) reaches the editor; once the editor has closed the same
// choice does nothing. The menus stay open after their editor (JUCE's deletion check only
// empties their result), so the late choice is a real one.
TEST(OnDisplay, PresetMenuChoicesReachOnlyAnOpenEditor)
{
    KORVALE_REQUIRE_DISPLAY();
    juce::LookAndFeel_V4 lookAndFeel;
    qn01::PresetSaveForm form({});

    for (const bool closeEditor : { false, true })
    {
        for (const bool folderMenu : { true, false })
        {
            juce::StringArray choices;
            auto owner = std::make_unique<DialogOwner>();
            juce::Component anchor;
            anchor.setBounds(10, 10, 100, 20);
            owner->addAndMakeVisible(anchor);
            if (folderMenu)
                qn01::showPresetFolderMenu(
                    *owner, anchor, { "Drums" }, form, lookAndFeel, [&choices](const qn01::FolderMenuChoice& choice) {
                        choices.add(choice.kind == qn01::FolderMenuChoice::Kind::topLevel ? "top level"
                                                                                          : choice.folder);
                    });
            else
                qn01::showSaveOverMenu(*owner, anchor, "Kick", lookAndFeel,
                                       [&choices](int item) { choices.add(juce::String(item)); });
            ASSERT_TRUE(korvale::test::pumpUntil([] { return frontModal() != nullptr; }, dialogTimeoutMs));

            if (closeEditor)
                owner.reset();
            auto* menu = frontModal();
            ASSERT_NE(menu, nullptr);
            menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
            menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
            EXPECT_TRUE(korvale::test::pumpUntil([] { return frontModal() == nullptr; }, dialogTimeoutMs));
            korvale::test::pumpPendingMessages(dialogTimeoutMs);

            const juce::String expected = closeEditor ? "" : folderMenu ? "top level" : "1";
            EXPECT_EQ(choices.joinIntoString("|"), expected) << closeEditor << folderMenu;
        }
    }
}
