#pragma once
// The web conventions of the trigger scripts: the encodings of form fields and addresses, the
// addresses FormatURL makes, the "ACTION:" links of a message window's page and the rule that
// locks its navigation.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace declencheurs {

using ChampsWeb = QList<std::pair<QString, QString>>;

// "=", "+", blank and "&" encoded; every other character, accented ones included, unchanged.
QString EncodeChampFormulaire(const QString& texte);
// Each character outside the allowed set as "%" and its Windows-1252 code in two hexadecimal
// digits, a blank as "+". The strict set lacks "=", "&", "/" and "?".
QString EncodeURL(const QString& texte, bool strict = false);
// The body SendHttpRequest posts: name=value pairs joined by "&", encoded by EncodeChampFormulaire.
QString CorpsFormulaire(const ChampsWeb& champs);
// An address from a reference: "\\server\share\f" (a file), "www..." (http), "HTTP:", "FILE:"
// and "LOCAL:" (a file of the current trigger file's folder); any other reference unchanged.
// The fields given are appended after "?", names and values encoded by the strict EncodeURL.
QString FormatURL(const QString& url, const ChampsWeb& champs = {});

// What an "ACTION:" link asks.
struct CommandeLien
{
    enum Genre { Fermer, RemplirFormulaires, Bloquer, Debloquer, Action, Poster, RemplirFormulaire, RemplirBalise, Rien };
    Genre genre = Rien;
    QString reference; // the action, or the element named
    QString attribut; // of FILLTAG/FILLXML
    QString cle; // of FILLTAG/FILLXML; may hold "/"
};
// Nothing when the address is no "ACTION:" link.
std::optional<CommandeLien> AnalyseLien(const QString& adresse);

// Whether a navigation to that address is refused: a locked window whose page has completed
// keeps to the addresses under that page's, with mail links, scripts and "about:" still let through.
bool NavigationRefusee(const QString& adresse, bool documentCharge, bool navigationBloquee, const QString& adresseCourante);

} // namespace declencheurs
