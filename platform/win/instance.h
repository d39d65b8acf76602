#pragma once
// Named mutexes and registered window messages between the processes of one user: the
// single-instance guard of the program. They live in the user's session folder (the setting
// VZ_SESSION, else the user's runtime folder + "/vurezo").

#include "platform/win/erreurs.h"
#include "platform/win/fichierpartage.h"

#include <QString>
#include <functional>

namespace win {

// A named mutex. When another handle holds one of that name (in this process or another),
// the result is 0 and GetLastError() gives ERROR_ALREADY_EXISTS; ERROR_ACCESS_DENIED when the
// session folder cannot be used. With proprietaireInitial false the mutex is not kept held.
// The mutex is freed by CloseHandle or the end of the process.
HANDLE CreateMutex(bool proprietaireInitial, const QString& nom);
bool ReleaseMutex(HANDLE mutex);

// The number of a window message registered under a name: the same name (without regard to case)
// gives the same number, from 0xC000 to 0xFFFF, in every process.
unsigned RegisterWindowMessage(const QString& nom);

// Sends the message to every other process of the user that listens for it (HWND_BROADCAST);
// the number of processes reached.
int diffuseMessage(unsigned message);
// This process listens for the message; the call-back runs in the event loop each time another
// process broadcasts it. A second call for the same message replaces the call-back.
bool ecouteMessage(unsigned message, std::function<void()> rappel);
void arreteEcoute(unsigned message);

// The session folder in use.
QString dossierSession();

} // namespace win
