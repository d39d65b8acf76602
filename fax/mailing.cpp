/*
 * Turns a selection of customers or suppliers into one SQL query and runs a mailing over its rows,
 * through the print engine's edition model or a merge callback. Imprime prints paper, PDF and
 * screen outputs at once, but for a fax it only records a pending run, which ExecuteFaxEnAttente
 * carries out when a later call finds the send moment reached. Both paths share m_compte: empty,
 * Requete covers the whole selection; set, it narrows to one account, so it must be cleared before
 * OuvreTiers and filled before a model is printed for one third party. During a fax run, flags in
 * etatFax() and the "Mailing" ini section tell other code about the run's progress, and they are
 * reset on each way out.
 */
#include "fax/mailing.h"

#include "company/poste.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "fax/capture.h"
#include "fax/envoi.h"
#include "fax/fax.h"
#include "fax/relances.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "platform/win/chemins.h"
#include "print/defauts.h"
#include "print/etat.h"
#include "print/impression.h"
#include "session/editions.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <cmath>

namespace fax {

namespace {

    constexpr int LongueurCompte = 9;

    // " AND " and the condition, or nothing.
    QString et(const QString& condition)
    {
        // A criterion left blank must add nothing, since a dangling AND would make the SQL
        // invalid.
        return condition.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + condition;
    }

} // namespace

QString LegendeMailing(int typeEdition)
{
    return typeEdition == MailingFournisseurs ? QStringLiteral("Mailing Fournisseurs") : QStringLiteral("Mailing Clients");
}

QString FiltreTiersMailing(int typeEdition)
{
    return typeEdition == MailingClients ? QStringLiteral("PlanTiers.Compte Like '41*'")
                                         : QStringLiteral("PlanTiers.Compte Like '40*'");
}

QString RequeteMailing(const CriteresMailing& c, const QString& compte)
{
    // The name of a third party is its account's: PlanCp stands in the tables from the start, so
    // that a family condition (FamCli) joins through it.
    QString condition = QStringLiteral(" ") + FiltreTiersMailing(c.typeEdition);
    condition += et(editions::CritereSQL(c.familles, QStringLiteral("FamCli"), QStringLiteral("Code")));
    editions::CritereSQLOptions comptes;
    comptes.longueur = LongueurCompte;
    condition += et(editions::CritereSQL(c.comptes, QStringLiteral("PlanTiers"), QStringLiteral("Compte"), comptes));
    // The parentheses keep an OR typed in the filter inside its own term: "A OR B" becomes AND (A
    // OR B), so it cannot let in accounts that the type or family conditions exclude.
    if (!c.filtre.trimmed().isEmpty()) condition += QStringLiteral(" AND (") + c.filtre + QStringLiteral(")");
    // Narrows the same selection to one third party without dropping the other conditions. Requete
    // passes m_compte here, which is how each fax job gets its own row.
    if (!compte.isEmpty()) condition += QStringLiteral(" AND PlanTiers.Compte = ") + jetsql::sqlTexte(compte);
    QString tables = QStringLiteral(" PlanTiers LEFT JOIN PlanCp ON PlanTiers.Compte = PlanCp.Compte ");
    editions::SqlEdition(condition, tables);
    return QStringLiteral("SELECT DISTINCTROW PlanTiers.*, PlanCp.Nom  FROM ") + tables + QStringLiteral(" WHERE ") + condition
        + QStringLiteral(";");
}

ChampsMailing EtatChampsMailing(const QString& sortie, const QString& document)
{
    // Any kind other than "W" counts as the edition model. For example, output "E" with "W" gives
    // kind "P" with the choice locked and the parameter sets enabled, while "t" with "w" keeps
    // "W", enables the word-processor controls and disables the parameter sets.
    ChampsMailing e;
    const QString s = sortie.trimmed().toUpper();
    e.document = document.trimmed().toUpper() == DocumentTraitementTexte ? DocumentTraitementTexte : DocumentModele;
    if (s == QLatin1String("E") || s == QLatin1String("V")) {
        e.document = DocumentModele;
        e.documentActif = false;
    }
    // Worked out after the output has had its say, so that the controls follow the kind in force
    // and not the one asked for.
    e.traitementTexteActif = e.document == DocumentTraitementTexte;
    e.parametrageActif = !e.traitementTexteActif;
    return e;
}

ValeursFusion ValeursEnregistrement(const dao::Recordset& rs)
{
    ValeursFusion valeurs;
    const dao::Fields champs = rs.fields();
    for (int i = 0; i < champs.Count(); ++i) {
        const dao::Field f = champs(i);
        const vb::Variant v = f.Value();
        // Null and Empty become an empty string before CStr is reached, so the merge still
        // receives a pair for a field without a value.
        valeurs << qMakePair(f.Name(), v.isNull() || v.isEmpty() ? QString() : vb::CStr(v));
    }
    return valeurs;
}

bool VerifParametrageMailing(int numero)
{
    QString message;
    // The negative number of an empty list is caught first, so the print settings are looked up
    // only for numbers from 0 up and each refusal has its own message.
    if (numero < 0) message = MessageAucunParametrageMailing;
    else if (!session::ExisteParametrageEdition(EditionMailing, numero)) message = MessageParametrageInconnuMailing;
    if (message.isEmpty()) return true;
    core::MsgBoite(message, QStringLiteral("Validation"));
    return false;
}

QString QuestionModemMailing()
{
    // This workstation's own modem: a port, or a modem named for the fax program.
    const bool modem = !etatFax().PortFax.trimmed().isEmpty() || !LitParamFax(SectionFax, QStringLiteral("MODEM")).trimmed().isEmpty();
    return modem ? QStringLiteral("Votre modem devra être@allumé lors de l'envoi du mailing.")
                 : QStringLiteral("La passerelle fax devra être@allumée lors de l'envoi du mailing.");
}

// ---------------------------------------------------------------- the run

std::optional<dao::Recordset> MailingTiers::OuvreTiers(const QString& titreBoite)
{
    core::AfficheStatut(QStringLiteral("Préparation de l'impression en cours ..."));
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(Requete(), dao::dbOpenSnapshot);
    core::AfficheStatut(QString());
    // End of file right after opening means that the selection is empty. The recordset is closed
    // here in that case; otherwise the caller receives it open and must close it.
    if (rs.Eof()) {
        rs.Close();
        core::MsgBoite(MessageAucunTiersMailing, titreBoite.isEmpty() ? LegendeMailing(criteres.typeEdition) : titreBoite);
        return std::nullopt;
    }
    return rs;
}

bool MailingTiers::verifieDocument() const
{
    const QString chemin = cheminDocument.trimmed();
    QString message;
    if (chemin.isEmpty()) {
        message = MessageDocumentVide;
    } else {
        const QFileInfo f(win::cheminLinux(chemin));
        // isFile refuses a folder as well as a missing path. The limit is 20 x 1,048,576 =
        // 20,971,520 bytes, and a file of exactly that size is still accepted.
        if (!f.isFile() || f.size() > TailleMaxDocumentMailing) message = MessageDocumentAbsent;
    }
    if (message.isEmpty()) return true;
    core::MsgBoite(message, TitreErreurDocument);
    return false;
}

bool MailingTiers::Imprime(const QString& sortie, const QString& titreBoite)
{
    const QString s = sortie.trimmed().toUpper();
    // Screen and archive outputs use the edition model even when "W" is chosen, the same rule as
    // in EtatChampsMailing, so no document path is checked for them.
    const bool traitementTexte = document == DocumentTraitementTexte && s != QLatin1String("E") && s != QLatin1String("V");
    if (traitementTexte && !verifieDocument()) return false;
    m_compte.clear();
    // Opened for every output, even those that do not read the rows here, so that an empty
    // selection is reported before the modem question or a print job.
    std::optional<dao::Recordset> tiers = OuvreTiers(titreBoite);
    if (!tiers) return false;
    // Nothing is sent on this path. The rows are released because ExecuteFaxEnAttente opens the
    // selection again when the moment comes, and so works on the data of that time.
    if (s == QLatin1String("T")) {
        tiers->Close();
        if (core::MsgBoite(QStringLiteral("!#") + QuestionModemMailing(), QStringLiteral("Attention"),
                QStringLiteral("+&Continuer;-&Annuler"))
            != 1)
            return false;
        // Announces the run under this computer's identifier with a count of zero. It is written
        // only after the user agrees, so a refusal leaves neither an announcement nor a pending
        // run.
        core::EcritIni(SectionMailing, QStringLiteral("Demande"), vb::Variant(company::IdentifiantOrdinateur()));
        core::EcritIni(SectionMailing, QStringLiteral("NbFax"), vb::Variant(QStringLiteral("0")));
        m_faxEnAttente = true;
        return true;
    }
    if (!traitementTexte) {
        // The model obtains its rows itself, by asking Proprietaire for the query, so this
        // recordset has served only as the test for an empty selection.
        tiers->Close();
        return imprimeModele(s, nullptr);
    }
    const bool imprime = imprimeFusion(*tiers, s);
    tiers->Close();
    return imprime;
}

bool MailingTiers::imprimeModele(const QString& sortie, dao::Recordset* tiers)
{
    // Without a record, a single job covers the whole selection. With one, the job also carries
    // the recipient and send moment, and m_compte must already hold that record's account, because
    // it gives the identifier and limits the query the engine asks for.
    print::TravailImpression travail;
    travail.TypeEdition = EditionMailing;
    travail.NumEdition = parametrage;
    travail.Parametrage = parametrage;
    travail.Titre = titre;
    travail.ModeSortie = sortie;
    travail.Proprietaire = this;
    travail.Variables = { { QStringLiteral("Date Edition"), vb::Format(vb::Date(), QStringLiteral("dd/mm/yy")) } };
    if (tiers) {
        travail.NumeroFax = core::TexteOuVide((*tiers)(QStringLiteral("Fax")).Value());
        travail.IdTiers = m_compte.left(LargeurIdTiers);
        travail.NomTiers = core::TexteOuVide((*tiers)(QStringLiteral("Nom")).Value());
        travail.DateEnvoi = dateEnvoi;
        travail.HeureEnvoi = heureEnvoi;
    }
    return print::moteurImpression().ImprimeEdition(travail);
}

bool MailingTiers::imprimeFusion(dao::Recordset& tiers, const QString& sortie)
{
    if (!fusion) return false;
    bool imprime = false;
    for (; !tiers.Eof(); tiers.MoveNext()) {
        // The merge stands to the left of the || so that it runs for each record; the other way
        // round, the first success would skip all later ones. The result is true as soon as one
        // document was printed.
        imprime = fusion(cheminDocument.trimmed(), ValeursEnregistrement(tiers), sortie, titre) || imprime;
        if (print::ImpressionArretee()) break;
    }
    return imprime;
}

bool MailingTiers::MomentEnvoiAtteint(const vb::DateVB& maintenant) const
{
    // A blank or unreadable date means the day of the call, taken as the whole part of the serial
    // number. At 45000.75 (18:00) with no date, "18:00" gives 45000 + 0.75 and is reached, while
    // "20:00" gives about 45000.83 and is not. With no time either, the moment is midnight, so the
    // run starts at once.
    const vb::Variant jour = dateEnvoi.trimmed().isEmpty() ? vb::Variant() : core::DateSiecle(vb::Variant(dateEnvoi.trimmed()));
    vb::DateVB moment;
    if (core::EstVide(jour) || !vb::IsDate(jour)) moment = vb::DateVB(std::floor(maintenant.serie));
    else moment = vb::DateValue(jour);
    if (!heureEnvoi.trimmed().isEmpty() && vb::IsDate(vb::Variant(heureEnvoi.trimmed())))
        moment = vb::DateVB(moment.serie + vb::TimeValue(vb::Variant(heureEnvoi.trimmed())).serie);
    return maintenant >= moment;
}

bool MailingTiers::ExecuteFaxEnAttente(const vb::DateVB& maintenant)
{
    // The run shows message boxes, during which another timer tick may call this method again;
    // m_faxEnCours turns such a call away, even if a new mailing has been made pending meanwhile.
    if (m_faxEnCours || !m_faxEnAttente || !MomentEnvoiAtteint(maintenant)) return false;
    m_faxEnCours = true;
    const auto finRun = qScopeGuard([this] { m_faxEnCours = false; });
    // Cleared before the work starts, so a run that fails or finds the drivers unready is not
    // tried again at the next tick.
    m_faxEnAttente = false;
    EtatFax& f = etatFax();
    f.InterruptionMailingDemandee = false;
    f.MailingEnCours = true;
    f.FaxDeMailing = true;
    core::AfficheStatut(QStringLiteral("Envoi de fax en cours. Esc pour annuler"));
    bool interrompu = false;
    bool pret = true;
    print::DebutLotFax();
    {
        // A run stopped by an error ends its batch and leaves no mailing marked as running.
        auto abandon = qScopeGuard([&] {
            print::FinLotFax();
            f.MailingEnCours = f.FaxDeMailing = false;
            core::EcritIni(SectionMailing, QStringLiteral("NbFax"), vb::Variant(QStringLiteral("0")));
            core::EcritIni(SectionMailing, QStringLiteral("Demande"), vb::Variant(QString()));
        });
        pret = print::etat().LotFaxPret;
        if (!pret) {
            core::MsgBoite(QStringLiteral("!#Problème avec les drivers Fax"));
        } else {
            // Removes the results of this computer's previous mailing only; rows of other
            // workstations stay.
            if (!f.BaseFax.isNothing())
                f.BaseFax.Execute(QStringLiteral("DELETE FROM ResultatMailing WHERE Utilisateur = ")
                    + jetsql::sqlTexte(company::IdentifiantOrdinateur()));
            // The full selection must be opened with no account set. It is a snapshot read once,
            // so changing m_compte inside the loop narrows the engine's queries without disturbing
            // this walk.
            m_compte.clear();
            std::optional<dao::Recordset> tiers = OuvreTiers();
            int faxes = 0;
            for (; tiers && !tiers->Eof(); tiers->MoveNext()) {
                m_compte = core::TexteOuVide((*tiers)(QStringLiteral("Compte")).Value());
                const QString nom = core::TexteOuVide((*tiers)(QStringLiteral("Nom")).Value());
                if (document == DocumentTraitementTexte) {
                    // The merge callback has no parameter for the recipient, so number, moment,
                    // name and title are set beforehand for the fax that the merge is about to
                    // produce.
                    FixeParamFax(core::TexteOuVide((*tiers)(QStringLiteral("Fax")).Value()), dateEnvoi,
                        heureEnvoi, nom, titre, m_compte.left(LargeurIdTiers));
                    if (fusion) fusion(cheminDocument.trimmed(), ValeursEnregistrement(*tiers), QStringLiteral("T"), titre);
                } else {
                    imprimeModele(QStringLiteral("T"), &*tiers);
                }
                // Counts the third parties handled so far, whatever their job returned: 1 after
                // the first, 2 after the second.
                core::EcritIni(SectionMailing, QStringLiteral("NbFax"), vb::Variant(QString::number(++faxes)));
                // A stop that comes from the print engine ends the run without asking for
                // confirmation.
                if (print::ImpressionArretee()) {
                    interrompu = true;
                    break;
                }
                if (f.InterruptionMailingDemandee) {
                    // Reset before the question, so that a user who chooses to go on is not asked
                    // again at the next third party.
                    f.InterruptionMailingDemandee = false;
                    if (core::MsgBoite(QStringLiteral("!#Confirmez l'interruption de l'envoi de fax"), QStringLiteral("Interruption"),
                            QStringLiteral("&Interrompre;+-&Poursuivre"))
                        == 1) {
                        interrompu = true;
                        break;
                    }
                    // The list of the faxes prepared comes back for the rest of the run.
                    if (const auto& ouvre = crochetsMailingFax().ouvre) ouvre();
                }
            }
            if (tiers) tiers->Close();
            m_compte.clear();
        }
        // From here the normal ending takes over from the guard, which would otherwise close the
        // batch a second time and clear the flags before the faxes are removed or sent.
        abandon.dismiss();
    }
    print::FinLotFax();
    // An interrupted run leaves none of its faxes waiting; a whole one is sent by this
    // computer's modem when it has one, else it waits in the queue for the fax manager.
    if (interrompu) SupprimeFaxMailingEnAttente();
    else if (pret) EnvoieRelancesFaxees();
    // The mailing flags stay set until the removal or sending above has finished.
    f.MailingEnCours = false;
    f.FaxDeMailing = false;
    f.InterruptionMailingDemandee = false;
    core::EcritIni(SectionMailing, QStringLiteral("NbFax"), vb::Variant(QStringLiteral("0")));
    core::EcritIni(SectionMailing, QStringLiteral("Demande"), vb::Variant(QString()));
    core::AfficheStatut(QString());
    // True also for an interrupted run or one whose selection turned out empty; false here only
    // when the fax drivers were not ready.
    return pret;
}

void MailingTiers::Abandonne()
{
    // A run already started has cleared the pending flag, so calling this during a run leaves its
    // announcement in place.
    if (!m_faxEnAttente) return;
    m_faxEnAttente = false;
    core::EcritIni(SectionMailing, QStringLiteral("Demande"), vb::Variant(QString()));
}

vb::Variant MailingTiers::Proprietaire(const QString& verbe, QList<vb::Variant>& args)
{
    (void)args;
    const QString v = verbe.trimmed().toUpper();
    // Both verbs get the same text, evaluated at the time of the call: the whole selection while
    // m_compte is empty, one third party during a model fax.
    if (v == QLatin1String("MYSQL") || v == QLatin1String("INITSQL")) return vb::Variant(Requete());
    return {};
}

int SupprimeFaxMailingEnAttente()
{
    EtatFax& f = etatFax();
    if (f.BaseFax.isNothing()) return 0;
    // The identifiers are gathered and the recordset closed before the first deletion, so that no
    // row is removed from a table still being walked. The query tests EnCours for Null separately
    // because in SQL a comparison of Null with 'O' is not true and would leave those faxes out.
    QList<int> ids;
    dao::Recordset rs = f.BaseFax.OpenRecordset(
        QStringLiteral("SELECT IdFax FROM ListeFax WHERE Mailing = True AND Concepteur = ")
            + jetsql::sqlTexte(company::IdentifiantOrdinateur())
            + QStringLiteral(" AND (EnCours IS NULL OR EnCours = '' OR EnCours <> 'O') ORDER BY IdFax"),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) ids << static_cast<int>(vb::CLng(rs(QStringLiteral("IdFax")).Value()));
    rs.Close();
    int supprimes = 0;
    for (int id : ids)
        if (SupprimeFaxEnAttente(id)) ++supprimes;
    return supprimes;
}

} // namespace fax
