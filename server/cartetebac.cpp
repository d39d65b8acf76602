/*
 * Keeps what the card entry window works on: the root and initial values are checked and stored,
 * and the typed values replace them for the readers only while the entry stands accepted.
 */
#include "server/cartetebac.h"

#include "core/msgboite.h"
#include "server/etebac.h"

namespace server {

bool CarteEtebac::Prepare(
    const QString& typeRacine, const QString& abonne, const QString& carte, bool affichageMini)
{
    // Cleared before the root is checked, so a refused call also drops an earlier acceptance.
    m_acceptee = false;
    if (!RacinesCarte.contains(typeRacine)) {
        core::MsgBoite(QStringLiteral("i#Type de racine non reconnue.@Veuillez vérifier vos paramètres."),
            QStringLiteral("Attention"), QString());
        return false;
    }
    m_racine = typeRacine;
    m_abonne = abonne;
    // Trailing blanks of the card are not typed.
    QString c = carte;
    while (c.endsWith(u' '))
        c.chop(1);
    m_carte = c;
    m_mini = affichageMini;
    return true;
}

void CarteEtebac::Valide(const QString& abonne, const QString& carte)
{
    // The cut follows the upper-casing, which can lengthen a text ("ß" gives "SS").
    m_abonneSaisi = abonne.toUpper().left(LongueurAbonne);
    m_carteSaisie = carte.toUpper().left(LongueurVariable);
    m_acceptee = true;
}

void CarteEtebac::Quitte()
{
    m_acceptee = false;
}

QString CarteEtebac::RegleUnites()
{
    QString r = QStringLiteral("12345678");
    for (int colonne = 9; colonne <= 80; ++colonne)
        r += QChar(u'0' + colonne % 10);
    return r;
}

QString CarteEtebac::RegleDizaines()
{
    QString r;
    // Column 20 gives "2", column 21 a blank.
    for (int colonne = 1; colonne <= 80; ++colonne)
        r += colonne % 10 == 0 ? QChar(u'0' + colonne / 10) : QChar(u' ');
    return r;
}

} // namespace server
