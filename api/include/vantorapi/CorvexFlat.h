/* The flat interface of the Corvex family: plain C functions over one
 * library-wide card manager and a selected card. Loading the library resets
 * that state; unloading it deletes an open manager, which closes the driver.
 * Meant for one thread. The header is C (and C++): it needs nothing else. */
#pragma once

#define CORVEX_OK 0
#define CORVEX_ERR_ALREADY_OPEN 1
#define CORVEX_ERR_NOT_OPEN 2
#define CORVEX_ERR_INIT_FAILED 4
#define CORVEX_ERR_NO_CARD 8
#define CORVEX_ERR_BAD_ARG 16
#define CORVEX_ERR_DRIVER (-1)

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the manager and opens the driver; a failed opening keeps the
 * manager until Corvex_ExitHardware. */
int Corvex_InitializeHardware(void);
int Corvex_ExitHardware(void);
/* -1 without a manager. */
int Corvex_GetNoOfCards(void);
int Corvex_SelectHardware(int nIndex);
int Corvex_ResetIoBoard(void);
int Corvex_ResetCodec(int nCodec);
int Corvex_SetOutputLevel(int nChannel, int nLevel);
int Corvex_SetRateLocked(int nFlag);
/* Mode 0 gangs the wave drivers, mode 1 separates them. */
int Corvex_SetAudioMode(int nMode);
int Corvex_SelectSrcForDest(int nSource, int nDestination);
int Corvex_GetSubsystemID(void);
int Corvex_SetSubsystemID(int nSubsystemID);
int Corvex_BurnEeprom(unsigned char* pData, int nSize);
/* Copies "Unknown error" when it fits and returns its size with the
 * terminator; returns nSize and copies nothing otherwise. */
int Corvex_GetErrorMessage(int nCode, char* pszBuffer, int nSize);

#ifdef __cplusplus
} /* extern "C" */
#endif
