#pragma once

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvale::test
{
// Calls visit with the id of each thread of this process alive now (Linux).
template <typename Visit>
void forEachThreadId(Visit&& visit)
{
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return;
    while (const dirent* entry = readdir(tasks))
        if (const int id = std::atoi(entry->d_name); id > 0)
            visit(id);
    closedir(tasks);
}

// The ids of this process's threads whose name is name (Linux keeps at most 15 characters).
inline std::vector<int> threadsNamed(const char* name)
{
    std::vector<int> ids;
    forEachThreadId([&](int id) {
        char path[64];
        char comm[32] = {};
        std::snprintf(path, sizeof(path), "/proc/self/task/%d/comm", id);
        FILE* file = std::fopen(path, "r");
        if (file == nullptr)
            return;
        const bool read = std::fgets(comm, sizeof(comm), file) != nullptr;
        std::fclose(file);
        comm[std::strcspn(comm, "\n")] = '\0';
        if (read && std::strcmp(comm, name) == 0)
            ids.push_back(id);
    });
    return ids;
}
} // namespace korvale::test
