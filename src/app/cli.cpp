#include "app/cli.h"

namespace offroad {

int run_cli(int, char**) { return 0; }

} // namespace offroad
