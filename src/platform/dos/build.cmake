# The DOS build, Quarzel: the shared sources with the DOS platform layer and
# the engine copy. No 16-bit DOS tool chain exists here, so the layer gives
# the sources the DOS behaviour on this host: ANSI console, COMSPEC for every
# outside command, DOS paths and text files.
set(QZL_DOS_PLATFORM
  src/platform/dos/screen.cpp
  src/platform/dos/files.cpp
  src/platform/dos/random.cpp
  src/platform/dos/robots.cpp
  src/platform/dos/run_command.cpp
  # The build's engine: the engine copy through the interpreter.
  src/engine/dos_copy.cpp
  src/engine/dos_patch.cpp
)

qzl_core(qzl_core_dos dos ${QZL_DOS_PLATFORM})

add_executable(Quarzel src/main.cpp src/limits.cpp src/platform/exit_process.cpp)
target_link_libraries(Quarzel PRIVATE qzl_core_dos)
# Built for tests and demonstrations on this host; not installed.
