// Linked into every program of the sanitizer build only.
//
// Mesa's GLX loader unloads its software driver when the display closes,
// and the driver still points at a table it allocated once per process.
// Once the driver's data is unmapped LeakSanitizer can neither see that
// pointer nor name the driver's frames, so it reports the table as a leak
// that no suppression can match. Keeping every library loaded until the
// process ends keeps such memory reachable and the frames named.
extern "C" int dlclose(void*)
{
    return 0;
}
