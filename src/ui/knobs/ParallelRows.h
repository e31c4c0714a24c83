#pragma once

#include <functional>

namespace qn01::knob
{
// Threads to use for image work the message thread has to wait for: every hardware thread
// the process may run on.
int synchronousRowThreads();

// Runs renderRow(row) once for every row in [0, rows), spread over `threads` threads of
// which the calling thread is one. Rows are independent, so the result does not depend on
// the thread count. renderRow returns false to stop the whole run: no further rows start.
// Returns true when every row ran and none asked to stop.
bool forEachRow(int rows, int threads, const std::function<bool(int row)>& renderRow);
} // namespace qn01::knob
