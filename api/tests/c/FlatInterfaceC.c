/* The flat interface from a C program: the header compiles as C, and every
 * export links and answers as documented on the embedded product card.
 *
 *   api_flat_c_test FOLDER   (a scratch folder for the registry and runtime files) */
#include <vantorapi/CorvexFlat.h>
#include <windef.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

/* Takes the flat C interface through one whole session and checks the answers at each stage:
   closed, open with nothing selected, card selected, closed again. The order matters, since the
   same call answers differently from stage to stage. A failed EXPECT is counted in g_failures and
   the run goes on, so one run reports every mismatch, and main turns the count into the exit code. */
static int g_failures = 0;

/* The do/while (0) makes the macro a single statement that takes a semicolon, so it also works in
   an if without braces. #condition prints the source text of the check. */
#define EXPECT(condition)                                                          \
    do {                                                                           \
        if (!(condition)) {                                                        \
            fprintf(stderr, "%s:%d: expected %s\n", __FILE__, __LINE__, #condition); \
            ++g_failures;                                                          \
        }                                                                          \
    } while (0)

/* Has to run before the first Corvex call, so that the variables are in place when the hardware
   opens. The registry and its -wal file are deleted so that no settings from an earlier run
   remain. One buffer serves all the paths because setenv copies its value. */
static void UseScratchFolder(const char* folder)
{
    char path[1024];
    mkdir(folder, 0700);
    snprintf(path, sizeof path, "%s/registry.db", folder);
    remove(path);
    setenv("VANTOR_REGISTRY", path, 1);
    snprintf(path, sizeof path, "%s/registry.db-wal", folder);
    remove(path);
    snprintf(path, sizeof path, "%s/system", folder);
    setenv("VANTOR_SYSTEM_ROOT", path, 1);
    snprintf(path, sizeof path, "%s/run", folder);
    mkdir(path, 0700);
    setenv("XDG_RUNTIME_DIR", path, 1);
    setenv("VANTOR_DEVICE_MODE", "embedded", 1);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    UseScratchFolder(argv[1]);

    /* Closed: every call says so. */
    EXPECT(Corvex_GetNoOfCards() == -1);
    EXPECT(Corvex_ExitHardware() == CORVEX_ERR_NOT_OPEN);
    EXPECT(Corvex_SelectHardware(0) == CORVEX_ERR_NOT_OPEN);
    EXPECT(Corvex_GetSubsystemID() == -1);

    EXPECT(Corvex_InitializeHardware() == CORVEX_OK);
    /* A second open is refused, not counted, so the single exit at the end is enough to close. */
    EXPECT(Corvex_InitializeHardware() == CORVEX_ERR_ALREADY_OPEN);
    EXPECT(Corvex_GetNoOfCards() == 1);
    EXPECT(Corvex_ResetIoBoard() == CORVEX_ERR_NO_CARD); /* nothing selected yet */
    /* With one card the only index is 0. */
    EXPECT(Corvex_SelectHardware(1) == CORVEX_ERR_NO_CARD);
    EXPECT(Corvex_SelectHardware(0) == CORVEX_OK);

    EXPECT(Corvex_GetSubsystemID() == 0x5A10);
    EXPECT(Corvex_ResetIoBoard() == CORVEX_OK);
    EXPECT(Corvex_ResetCodec(0) == CORVEX_OK);
    EXPECT(Corvex_SetOutputLevel(0, 40) == CORVEX_OK);
    EXPECT(Corvex_SetRateLocked(1) == CORVEX_OK);
    EXPECT(Corvex_SetAudioMode(0) == CORVEX_OK);
    EXPECT(Corvex_SetAudioMode(1) == CORVEX_OK);
    EXPECT(Corvex_SetAudioMode(2) == CORVEX_ERR_BAD_ARG);
    EXPECT(Corvex_SelectSrcForDest(2, 0) == CORVEX_OK);
    /* The first argument ends at 2 and the second below 2: 2 is accepted as the first above and
       refused as the second in the next line. */
    EXPECT(Corvex_SelectSrcForDest(3, 0) == CORVEX_ERR_BAD_ARG);
    EXPECT(Corvex_SelectSrcForDest(1, 2) == CORVEX_ERR_BAD_ARG);
    /* 0x10000 is one more than 16 bits can hold. The next line writes back the id the card already
       has. */
    EXPECT(Corvex_SetSubsystemID(0x10000) == -1);
    EXPECT(Corvex_SetSubsystemID(0x5A10) == 0);

    {
        unsigned char data[16];
        BYTE check = 0;
        memset(data, 0x5A, sizeof data);
        EXPECT(Corvex_BurnEeprom(data, (int)sizeof data) == 0);
        EXPECT(Corvex_BurnEeprom(NULL, 16) != 0);
        EXPECT(sizeof check == 1);
    }
    {
        char text[32];
        /* Filled with x and no terminator, so the strcmp below succeeds only if the call wrote its
           own closing zero. */
        memset(text, 'x', sizeof text);
        /* The count includes the terminator: "Unknown error" has 13 characters, which makes 14.
           With room for only 4 bytes, the result is 4. */
        EXPECT(Corvex_GetErrorMessage(7, text, (int)sizeof text) == 14);
        EXPECT(strcmp(text, "Unknown error") == 0);
        EXPECT(Corvex_GetErrorMessage(7, text, 4) == 4);
    }

    EXPECT(Corvex_ExitHardware() == CORVEX_OK);
    EXPECT(Corvex_GetNoOfCards() == -1);
    if (g_failures == 0)
        printf("flat interface from C: every export answered\n");
    return g_failures == 0 ? 0 : 1;
}
