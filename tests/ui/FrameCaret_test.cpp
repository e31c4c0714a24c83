// The text fields' caret: lit and dark in turn while its field has the keyboard focus, and no
// timer of its own at any time (JUCE's caret ran one from the moment its field was laid out, so
// every field of an editor, on a page nobody opened or in a window the host hid, sent the
// message thread a message three times a second). Its blinking in a window is held in
// OnDisplay_test.cpp.
#include "KitTestSupport.h"

#include "ui/kit/FrameCaret.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/screen/ScreenControls.h"

namespace
{
// The stretch over which the messages the message thread gets are counted: a measuring window,
// not a wait for an effect. JUCE's caret sends four in it.
constexpr int stretchMs = 1600;

// How many times the message loop had something to run over the stretch.
int messagesOver(int milliseconds)
{
    int messages = 0;
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (juce::dispatchNextMessageOnSystemQueue(true))
            ++messages;
        else
            juce::Thread::sleep(1);
    }
    return messages;
}
} // namespace

TEST(FrameCaret, LitAndDarkInTurnFromItsLastMove)
{
    const struct
    {
        double msSinceMoved;
        bool lit;
    } cases[] = {
        { -3.0, true }, // a clock read before the move
        { 0.0, true },
        { qn01::FrameCaret::blinkMs - 1.0, true },
        { qn01::FrameCaret::blinkMs, false },
        { 2.0 * qn01::FrameCaret::blinkMs - 1.0, false },
        { 2.0 * qn01::FrameCaret::blinkMs, true },
        { 3.5 * qn01::FrameCaret::blinkMs, false },
        { 40.0 * qn01::FrameCaret::blinkMs + 1.0, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qn01::FrameCaret::litAfter(c.msSinceMoved), c.lit) << c.msSinceMoved << " ms";
}

// A laid-out field without the focus, as every field of an editor is at rest, sends the message
// thread nothing: the same stretch without the field is the measure (whatever else the process
// runs meanwhile).
TEST(FrameCaret, AFieldWithoutTheFocusSendsTheMessageThreadNothing)
{
    RackLookAndFeel lookAndFeel;
    korvale::test::pumpPendingMessages(1000);
    const int without = messagesOver(stretchMs);

    qn01::screen::ScreenTextField field("Preset name");
    field.setLookAndFeel(&lookAndFeel);
    field.setBounds(0, 0, 200, 16);
    field.setText("Kick", false);
    field.moveCaretToEnd();
    const int with = messagesOver(stretchMs);
    field.setLookAndFeel(nullptr);

    // One more for a timer of the process's that fell into only one of the two stretches.
    EXPECT_LE(with, without + 1) << "messages without the field: " << without;
}
