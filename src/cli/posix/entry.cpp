#include <string>
#include <vector>

#include "cli/entry.h"

int main(int argc, char** argv) {
    return velotrap::cli::Main(std::vector<std::string>(argv + 1, argv + argc));
}
