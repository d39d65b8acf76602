#pragma once
// The program's command line and the way every part of the program looks into it: a switch is
// present when its text occurs anywhere in the upper-cased line, without regard to word
// boundaries ("/DERSOC:X" therefore also holds "/DERSOC", "/DEBUG" holds "DEBUG").

#include <QString>
#include <QStringList>

namespace core {

class LigneCommande
{
public:
    LigneCommande() = default;
    explicit LigneCommande(QString ligne);

    // The line as a Windows program receives it: the arguments after the program's name,
    // joined by one blank.
    static LigneCommande depuisArguments(const QStringList& arguments);

    const QString& texte() const { return m_texte; }

    // The switch's text found in the upper-cased line.
    bool contient(QStringView interrupteur) const;
    // The switch's text found as typed, with regard to case, in the unconverted line.
    bool contientTel(QStringView interrupteur) const;
    // For a switch that carries a value ("/CH:"): the text after it up to the next "/" (exclusive)
    // or the end of the line, as typed; empty when the switch is absent. The reader trims it.
    QString valeur(QStringView interrupteur) const;

private:
    QString m_texte;
    QString m_majuscules;
};

// VB's UCase: every character upper-cased on its own, so that positions in the upper-cased
// line are positions in the line as typed.
QString MajusculesMemeLongueur(const QString& texte);

} // namespace core
