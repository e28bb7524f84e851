// Leaks that the fuzz programs' leak check does not count: only those inside the system's
// font configuration library, which keeps its caches for the life of the process and frees
// them with no frame of ours on the stack. Every other leak stops a run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
