/*
 * Turns the automatic voucher models into lines the user can pick from, and checks the date typed
 * on one of them. The listing takes the models one after the other, finds the first date the
 * model's journal accepts, then steps through the model's dates until one is in the future, falls
 * before that first date or is missing. The date check relies on the first date the listing stored
 * in the line, so the journal is not read again.
 */
#include "entry/abonnements.h"

#include "accounts/pieces.h"
#include "core/etat.h"
#include "core/valeurs.h"
#include "entry/repartitionmodele.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "server/clsjournal.h"

namespace entry {

namespace {

    // A programme cannot yield more due dates than this in one listing (a hundred years a month).
    constexpr int kOccurrencesMax = 1200;

    bool estDate(const vb::Variant& v)
    {
        return !v.isEmpty() && !v.isNull() && !(v.isString() && v.texteBrut().trimmed().isEmpty());
    }

    QString jjmmaa(const vb::Variant& v)
    {
        return vb::Format(v, QStringLiteral("dd/mm/yy"));
    }

} // namespace

QString ObservationMoisClos(const vb::Variant& dateMini)
{
    return QStringLiteral("Mois clôturé : pas avant le ") + jjmmaa(dateMini);
}

QList<LigneAbonnement> ChargeAbonnements(bool complet)
{
    QList<LigneAbonnement> lignes;
    accounts::ClsPiece modele;
    modele.SetMessage(false);
    const vb::Variant aujourdhui(vb::Date());
    QString code;
    // The last code read is where the next call starts from, so a continue in the body goes on to
    // the following model.
    while (!(code = modele.GetAGenerer(aujourdhui, code)).isEmpty()) {
        server::ClsJournal journal;
        journal.SetMessage(false);
        if (!journal.Init(modele.vJournal(), server::ModeLecture)) continue;
        vb::Variant debut = core::dossier().DateDebutN;
        const vb::Variant mini = journal.DateSaisissable(debut);
        if (!estDate(mini)) continue;
        LigneAbonnement base;
        base.code = modele.vCode();
        base.nom = modele.vNom();
        base.type = modele.vType();
        base.journal = modele.vJournal();
        base.devise = modele.vDevise();
        base.dateMini = mini;
        vb::Variant precedente;
        for (int n = 0; n < kOccurrencesMax; ++n) {
            const vb::Variant suivante = modele.GetNextdate(precedente);
            LigneAbonnement l = base;
            if (!estDate(suivante)) {
                if (complet) {
                    l.selection = SelectionAttente;
                    lignes.append(l);
                }
                break;
            }
            // Days are compared, and the first date itself is accepted. With a first date of
            // 01/03, an occurrence of 15/02 is dated 01/03 in the full listing and stays at 15/02,
            // waiting, in the other.
            if (JourDe(suivante) < JourDe(mini)) {
                if (complet) {
                    l.date = l.dateCalculee = mini;
                    lignes.append(l);
                } else {
                    // Kept in sight rather than left out without a word: the user may date it in
                    // the open period or drop it.
                    l.date = l.dateCalculee = suivante;
                    l.selection = SelectionAttente;
                    l.observation = ObservationMoisClos(mini);
                    lignes.append(l);
                }
                break;
            }
            // Today counts as due. On 10/03, a model due on the 5th of the month gives 05/03, then
            // 05/04 in the full listing alone, and stops there.
            const bool due = JourDe(suivante) <= JourDe(aujourdhui);
            if (due || complet) {
                l.date = l.dateCalculee = suivante;
                lignes.append(l);
            }
            if (!due) break;
            precedente = suivante;
        }
    }
    return lignes;
}

bool ControleDateAbonnement(LigneAbonnement& ligne, const vb::Variant& date, QString& message)
{
    message.clear();
    // Emptying the date is accepted, and a line marked "S" keeps its mark.
    if (!estDate(date)) {
        ligne.date = vb::Variant();
        if (ligne.selection == SelectionGenerer) ligne.selection = SelectionAttente;
        return true;
    }
    if (estDate(ligne.dateMini) && JourDe(date) < JourDe(ligne.dateMini)) {
        message = QStringLiteral("!#vous devez saisir une date supérieure ou égale au ") + jjmmaa(ligne.dateMini);
        return false;
    }
    // The date is open for entry, so the reason for waiting no longer holds.
    ligne.date = core::DateSiecle(date);
    ligne.observation.clear();
    if (ligne.selection == SelectionAttente) ligne.selection = SelectionGenerer;
    return true;
}

} // namespace entry
