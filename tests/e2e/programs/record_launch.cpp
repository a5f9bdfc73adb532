// record_launch: a program that a launch starts. It writes its command line
// and its current folder, a line each, to the file that the environment
// variable VRS_LAUNCH_RECORD names (its parent's environment, which a start
// through the shell hands on), and ends. Exit status 1 without the variable
// or when the file cannot be written.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const char* record = std::getenv("VRS_LAUNCH_RECORD");
    if (!record)
        return 1;
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    // Written under another name and put in place whole: the test reads the
    // file as soon as it appears.
    const std::string partial = std::string(record) + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return 1;
    std::fprintf(file, "%s\n%s\n", GetCommandLineA(), folder);
    std::fclose(file);
    return MoveFileExA(partial.c_str(), record, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
