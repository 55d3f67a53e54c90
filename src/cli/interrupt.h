#pragma once

namespace velotrap::cli {

// From now on, a program ended from outside (Ctrl+C, a termination request) first removes the
// temporary files it is writing, then ends as it would have without this.
void RemoveTemporariesWhenInterrupted();

}  // namespace velotrap::cli
