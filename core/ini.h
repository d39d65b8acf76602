#pragma once
// The one layer through which the program reads and writes its own INI files. Every file named
// "NAME.INI" (any case) is kept as "NAME.INI.TXT" beside it; a plain file found alone is moved
// to that name on first access. Windows' own profile files never go through here.

#include "platform/vb/variant.h"
#include "platform/win/profil.h"

#include <QString>

namespace core {

// The name actually used: the name followed by ".TXT" when its last four characters are
// ".INI" without regard to case, else the name unchanged.
QString NomIniTxt(const QString& fichier);

// Reads as the Windows profile reader does, into `retour`, at most taille - 1 characters;
// returns how many were written there.
qint32 LitProfil(const QString& section, const QString& cle, const QString& defaut, QString& retour,
    qint32 taille, const QString& fichier);
// Writes the value, creating the file, the section or the key as needed; non-zero on success.
qint32 EcritProfil(const QString& section, const QString& cle, const QString& valeur, const QString& fichier);
// Several reads and writes of one file as a single change that another process sees whole or not
// at all (win::ChangeProfil); false when the file cannot be written.
bool ChangeProfilIni(const QString& fichier, const std::function<bool(win::ChangementProfil&)>& change);

// The data folder's VUREZO.ini (FichierIni) and the open company's Ste.ini (FichierIniSte).
// Values read are at most 499 characters, not trimmed; absent values are empty.
QString LitIni(const QString& section, const QString& cle);
void EcritIni(const QString& section, const QString& cle, const vb::Variant& valeur);
QString LitIniAux(const QString& section, const QString& cle);
void EcritIniAux(const QString& section, const QString& cle, const vb::Variant& valeur);
// This workstation's section of those files: "Poste : " followed by NumPoste.
QString SectionPoste();

} // namespace core
