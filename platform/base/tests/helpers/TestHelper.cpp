// A second process for the base tests.
//   hold-semaphore NAME   create the named semaphore, report the last error
//                         on stdout, hold it until stdin closes
//   record FILE ARGS...   write the arguments one per line to FILE (whole:
//                         written beside it, then renamed)
// Started under the name "xdg-open" it records its arguments to the file
// named by VANTOR_TEST_RECORD, standing in for the desktop's opener.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

int Record(const char* file, int count, char** arguments)
{
    const std::string temp = std::string(file) + ".part";
    FILE* out = fopen(temp.c_str(), "w");
    if (!out)
        return 1;
    for (int i = 0; i < count; ++i)
        fprintf(out, "%s\n", arguments[i]);
    fclose(out);
    return rename(temp.c_str(), file) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const char* slash = strrchr(argv[0], '/');
    if (strcmp(slash ? slash + 1 : argv[0], "xdg-open") == 0) {
        const char* file = getenv("VANTOR_TEST_RECORD");
        return file ? Record(file, argc - 1, argv + 1) : 1;
    }
    if (argc >= 3 && strcmp(argv[1], "hold-semaphore") == 0) {
        HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 1, argv[2]);
        printf("%lu\n", semaphore ? static_cast<unsigned long>(GetLastError()) : 999ul);
        fflush(stdout);
        char ignored;
        while (read(STDIN_FILENO, &ignored, 1) > 0) {
        }
        return 0;
    }
    if (argc >= 3 && strcmp(argv[1], "record") == 0)
        return Record(argv[2], argc - 3, argv + 3);
    fprintf(stderr, "usage: base_test_helper hold-semaphore NAME | record FILE ARGS...\n");
    return 2;
}
