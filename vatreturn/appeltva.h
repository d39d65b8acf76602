#pragma once
// The program's side of the yearly VAT return library: the choice of the library file for a
// period, and the call of its entry point with the names of the three exchange files. One library
// a year lies in the program folder, "libqorTVA" + the year's two digits + ".so"; the program
// knows those of 2005 to 2020.
//
//     const QString dll = vatreturn::ChercheDllTVA(QStringLiteral("01/") + periode);
//     if (dll.isEmpty()) ... "Fichier Dll manquant"
//     vatreturn::AppelDeclarationTVA(dll, donnees, rubriques, resultat);   // vb::Erreur on failure

#include "platform/vb/variant.h"

#include <QString>

namespace vatreturn {

// The file name (as the folder spells it) of the library for the date's year, else of the newest
// present from 2020 down to 2005; "" when there is none. Its failures go to the central error
// handler and give "".
QString ChercheDllTVA(const vb::Variant& date);

// Calls the entry point of that library (loaded once per process) with the three names; false,
// with nothing called, when the name is none of the sixteen known. A library that cannot be
// loaded, or whose call fails, raises a vb::Erreur carrying the library's message.
bool AppelDeclarationTVA(
    const QString& fichierDll, QString& fichierDonnees, QString& fichierRubriques, QString& fichierResultat);

// The sixteen known names, upper-cased, in the order they are compared.
QStringList NomsDllTVA();

} // namespace vatreturn
