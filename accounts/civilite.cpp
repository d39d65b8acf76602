/*
 * Completes a civility from one shared text where each label stands between two "@". Searching for
 * "@" and the typed text finds a label by its beginning, and a second "@" at the end makes the
 * search match whole labels only. KeyDown decides whether the next Change may complete, Change
 * writes the label found, and LostFocus gives the label to store.
 */
#include "accounts/civilite.h"
#include "core/processus.h"

#include "company/civilites.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"

namespace accounts {

namespace {

    constexpr int ToucheRetour = 8;
    constexpr int ToucheSuppr = 46;

} // namespace

EtatCivilites& etatCivilites()
{
    return core::processus().etat<EtatCivilites>();
}

void reinitialiseCivilites()
{
    etatCivilites() = EtatCivilites();
}

void RemplitCivilites()
{
    // The civilities window rebuilds the list of the record sheets after it saves.
    static const bool installe = [] {
        company::installeRemplitCivilites(&RemplitCivilites);
        return true;
    }();
    (void)installe;
    QString liste = QStringLiteral("@");
    for (const QString& l : company::ChargeCivilites()) liste += l + u'@';
    etatCivilites().Liste = liste;
}

void ClsCivilite::KeyDown(int KeyCode)
{
    // Without this, erasing the end of a label would bring it straight back.
    m_completion = KeyCode != ToucheRetour && KeyCode != ToucheSuppr;
}

void ClsCivilite::Change(ChampSaisi& champ)
{
    const QString& liste = etatCivilites().Liste;
    if (m_garde || liste == QStringLiteral("@")) return;
    // setText below can raise Change again; the flag makes that inner call return at once.
    m_garde = true;
    const QString tapee = champ.Text();
    if (tapee.isEmpty()) m_completion = true;
    if (m_completion && !tapee.isEmpty()) {
        // With "@Madame@Monsieur@" and "mo" typed, pos is 7 and fin is 16: the text becomes
        // "Monsieur" with "nsieur" selected.
        const int pos = liste.toUpper().indexOf(u'@' + tapee.toUpper());
        if (pos >= 0) {
            const int fin = liste.indexOf(u'@', pos + 1);
            champ.setText(liste.mid(pos + 1, fin - pos - 1));
            champ.Selectionne(tapee.size());
            core::ecran().DoEvents();
        }
    }
    m_garde = false;
}

QString ClsCivilite::LostFocus(const QString& Libelle)
{
    if (Libelle.isEmpty()) return {};
    const QString& liste = etatCivilites().Liste;
    const int pos = liste.toUpper().indexOf(u'@' + Libelle.toUpper() + u'@');
    if (pos >= 0) return liste.mid(pos + 1, Libelle.size());
    if (core::MsgBoite(QStringLiteral("i#Cette civilité n'existe pas.@Confirmez-vous sa création ?"),
            QStringLiteral("Civilité"), QStringLiteral("&Oui;-+&Non"))
        == 1) {
        // The shared list is rebuilt only when the save succeeds.
        if (company::EnregistreCivilites({}, { Libelle })) RemplitCivilites();
    }
    return Libelle;
}

} // namespace accounts
