# Sourced by test.sh and run.sh: the one way a build folder is configured. Both commands
# configure build/mingw alike (the preset's settings, its build type included), so the
# second of them builds nothing that the first has built.
#   lark_configure PRESET DIR
lark_configure() {
  cmake --preset "$1" -B "$2" >/dev/null
}
