#pragma once

// What LeakSanitizer reports of the system's own libraries, which keep their caches until the
// process ends and free them only on a call that Qt never makes (fontconfig's FcFini): not a
// leak of ours, and no test can mend it. Only a program's main file includes this file (the
// program's and the test mains), once per program.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
#endif
