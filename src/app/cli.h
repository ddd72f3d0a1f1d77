#pragma once

namespace offroad {

/// The command line: parses the arguments, runs the requested mode and returns the exit code.
int run_cli(int argc, char** argv);

} // namespace offroad
