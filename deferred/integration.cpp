/*
 * Turns rows of EcrSimple into vouchers, or deletes them unbooked. For an integration, the
 * criterion becomes an SQL condition, periodesOuvertes checks the dates, litLignes reads the rows
 * in order and groupes cuts them into vouchers. An Integrateur then takes the groups one at a
 * time: construit builds a balanced voucher in memory, and ecrit deletes the source rows and
 * writes the voucher in one transaction. Because each voucher is committed by itself, a stop or a
 * failure keeps those already written. The Integrateur caches journals and accounts for the whole
 * run, so its settings must be filled in before the first group.
 */
#include "deferred/integration.h"

#include "company/clespreferences.h"
#include "company/conversioneuro.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/devises.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "deferred/requete.h"
#include "entry/ecrituresmaj.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "session/analytique.h"

#include <QHash>
#include <cmath>
#include <optional>

namespace deferred {

namespace {

    const QString kTitreArret = QStringLiteral("Arrêt de la procédure");

    // One row of EcrSimple, with its texts trimmed. compteur identifies the row for its later
    // deletion, and lien marks a row that continues the voucher of the rows before it.
    struct Ligne
    {
        long compteur = 0;
        QString journal, reference, type, libManu, compte, compteTva, compteHT, devise, commentaire;
        vb::Variant date;
        double montant = 0, montantTva = 0, montantHT = 0;
        bool lien = false;
    };

    struct Journal
    {
        QString type, nom, compteSolde, compteAttente;
        vb::Variant dernMoisClot;
    };

    struct CompteInfo
    {
        double tx = 0;
        bool enc = false;
        std::optional<QList<session::PosteRepartition>> postes; // nothing: not analytic
    };

    // The rows of the criterion in the order of their groups.
    QList<Ligne> litLignes(const QString& condition, const Requete& r)
    {
        QList<Ligne> lignes;
        QString corps = QStringLiteral("SELECT * FROM EcrSimple");
        if (!condition.isEmpty()) corps += QStringLiteral(" WHERE ") + condition;
        // groupes depends on this order: it compares a row only with the group just before it, so
        // linked rows must directly follow their head.
        corps += QStringLiteral(" ORDER BY Journal, Reference, Compteur");
        dao::Recordset rs = r.ouvre(corps, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            Ligne l;
            l.compteur = vb::CLng(rs(QStringLiteral("Compteur")).Value());
            l.journal = TexteRogne(rs(QStringLiteral("Journal")).Value());
            l.reference = TexteRogne(rs(QStringLiteral("Reference")).Value());
            l.type = TexteRogne(rs(QStringLiteral("Type")).Value());
            l.libManu = TexteRogne(rs(QStringLiteral("LibManu")).Value());
            l.compte = TexteRogne(rs(QStringLiteral("Compte")).Value());
            l.compteTva = TexteRogne(rs(QStringLiteral("CompteTva")).Value());
            l.compteHT = TexteRogne(rs(QStringLiteral("CompteHT")).Value());
            l.devise = TexteRogne(rs(QStringLiteral("Devise")).Value());
            l.commentaire = TexteRogne(rs(QStringLiteral("Commentaire")).Value());
            l.date = core::DateSiecle(rs(QStringLiteral("Date")).Value());
            l.montant = core::ValNum(rs(QStringLiteral("Montant")).Value());
            l.montantTva = core::ValNum(rs(QStringLiteral("MontantTva")).Value());
            l.montantHT = core::ValNum(rs(QStringLiteral("MontantHT")).Value());
            l.lien = core::ValNum(rs(QStringLiteral("Lien")).Value()) != 0;
            lignes.append(l);
            rs.MoveNext();
        }
        rs.Close();
        return lignes;
    }

    // The groups: a head and the rows after it linked to it (same journal and reference).
    QList<QList<Ligne>> groupes(const QList<Ligne>& lignes)
    {
        QList<QList<Ligne>> g;
        for (const Ligne& l : lignes) {
            // A linked row joins only the last group, and only if the journal and reference match
            // its head. Otherwise it starts a group of its own, so no row is dropped. For example,
            // a head AC/12, a linked AC/12 and a linked AC/13 give two groups, of two rows and
            // one.
            if (l.lien && !g.isEmpty() && g.last().first().journal == l.journal
                && g.last().first().reference == l.reference)
                g.last().append(l);
            else
                g.append({ l });
        }
        return g;
    }

    // Reads one journal by its code; the result is empty when the code is not in Journaux.
    std::optional<Journal> litJournal(const QString& code)
    {
        Requete r;
        dao::Recordset rs = r.ouvre(
            QStringLiteral("SELECT Type, Nom, cmptsold, CmptAtt, DernMoisClot FROM Journaux WHERE Code = ") + r.texte(code),
            dao::dbOpenSnapshot);
        std::optional<Journal> j;
        if (!rs.Eof()) {
            Journal x;
            x.type = TexteRogne(rs(QStringLiteral("Type")).Value());
            x.nom = TexteRogne(rs(QStringLiteral("Nom")).Value());
            x.compteSolde = TexteRogne(rs(QStringLiteral("cmptsold")).Value());
            x.compteAttente = TexteRogne(rs(QStringLiteral("CmptAtt")).Value());
            // A journal without a suspense account of its own takes the one from the preferences.
            if (x.compteAttente.isEmpty())
                x.compteAttente = company::GetPref(company::prefs::CompteAttente).trimmed();
            x.dernMoisClot = rs(QStringLiteral("DernMoisClot")).Value();
            j = x;
        }
        rs.Close();
        return j;
    }

    // Step 5: the rows of every journal lie in its open part and in the fiscal years.
    bool periodesOuvertes(const QString& condition, const Requete& r)
    {
        // The earliest and latest dates of each journal are enough: if both lie within the limits,
        // so do the rows between them.
        QString corps = QStringLiteral("SELECT EcrSimple.Journal, Min(EcrSimple.Date) AS MinDate, Max(EcrSimple.Date) AS "
                                       "MaxDate FROM EcrSimple ");
        if (!condition.isEmpty()) corps += QStringLiteral(" WHERE ") + condition;
        corps += QStringLiteral(" GROUP BY EcrSimple.Journal");
        dao::Recordset rs = r.ouvre(corps, dao::dbOpenSnapshot);
        const double debut = SerieDate(core::dossier().DateDebutExercices);
        const double fin = SerieDate(core::dossier().DateFinExercices);
        bool ok = true;
        while (ok && !rs.Eof()) {
            const QString code = TexteRogne(rs(QStringLiteral("Journal")).Value());
            const double mini = SerieDate(rs(QStringLiteral("MinDate")).Value());
            const double maxi = SerieDate(rs(QStringLiteral("MaxDate")).Value());
            // Both bounds belong to the fiscal years: a row dated on the first or the last day is
            // accepted.
            if (mini < debut || maxi > fin) ok = false;
            // A row dated on the very day held in DernMoisClot is refused, the next day passes. A
            // journal that is not found raises no objection here; construit reports it when its
            // group comes up.
            if (const std::optional<Journal> j = litJournal(code);
                j && !core::EstVide(j->dernMoisClot) && mini <= SerieDate(j->dernMoisClot))
                ok = false;
            rs.MoveNext();
        }
        rs.Close();
        if (!ok)
            core::MsgBoite(QStringLiteral("!#Vous ne pouvez intégrer ces écritures différées car le journal@est clôturé ou la "
                                          "date de l'écriture n'est pas comprise dans@l'intervalle de l'exercice en cours."),
                kTitreArret);
        return ok;
    }

    // Holds what the vouchers of one run share. analytique, ana100, anap and compteArrondi are set
    // by IntegreDifferees before the first call to construit, as compte() keeps its first answer
    // for an account and would not see a later change.
    class Integrateur
    {
    public:
        bool analytique = true;
        QString ana100, anap;
        QString compteArrondi;

        // Returns a pointer into the cache, to be used before another journal is inserted.
        // construit keeps it while calling compte(), which fills a different hash.
        const Journal* journal(const QString& code)
        {
            if (!m_journaux.contains(code)) {
                const std::optional<Journal> j = litJournal(code);
                if (!j) return nullptr;
                m_journaux.insert(code, *j);
            }
            return &m_journaux[code];
        }

        // Returns the VAT rate, the collection flag and the analytic key of an account, read once
        // per run. An unknown account gives a rate of 0 and no key, and that answer is cached too.
        // The reference points into the cache, so use it before asking for another account.
        const CompteInfo& compte(const QString& numero)
        {
            auto it = m_comptes.find(numero);
            if (it != m_comptes.end()) return *it;
            CompteInfo c;
            Requete r;
            dao::Recordset rs = r.ouvre(
                QStringLiteral("SELECT TxTVA, FlCenc, FLCana FROM PlanCP WHERE Compte = ") + r.texte(numero),
                dao::dbOpenSnapshot);
            bool suivi = false;
            if (!rs.Eof()) {
                c.tx = core::Arrondi(core::ValNum(rs(QStringLiteral("TxTVA")).Value()), 4);
                c.enc = core::ValNum(rs(QStringLiteral("FlCenc")).Value()) != 0;
                suivi = core::ValNum(rs(QStringLiteral("FLCana")).Value()) != 0;
            }
            rs.Close();
            if (suivi && analytique) {
                std::optional<QList<session::PosteRepartition>> postes;
                // An error while reading the key counts as having no key, so the default below can
                // still apply.
                try {
                    postes = session::servicesAnalytique().RepartitionCompte(numero);
                } catch (const vb::Erreur&) {
                }
                QList<session::PosteRepartition> p = postes.value_or(QList<session::PosteRepartition>());
                // The default post takes the whole amount when the account has no key: with ana100
                // at "O" and anap at "P1", the split is P1 for 100.
                if (p.isEmpty() && ana100 == QLatin1String("O") && !anap.isEmpty()) p.append({ anap, 100 });
                // postes stays unset when no post was found, even for an account followed in
                // PlanCP. construit then leaves FlAna off and ecrit writes no analytic row for it.
                if (!p.isEmpty()) c.postes = p;
            }
            return *m_comptes.insert(numero, c);
        }

        // The voucher of one group; nothing when its journal no longer exists.
        std::optional<PieceDifferee> construit(const QList<Ligne>& groupe)
        {
            const Ligne& tete = groupe.first();
            const Journal* j = journal(tete.journal);
            if (!j) return std::nullopt;
            const QString monnaie = core::dossier().MonnaieDossier;
            const QString devise = tete.devise.isEmpty() ? monnaie : tete.devise;
            PieceDifferee p;
            entry::InitEntetePiece(p.entete);
            p.entete.Journal = tete.journal;
            p.entete.Date = tete.date;
            p.entete.LibPiece = tete.libManu;
            p.entete.Devise = devise;
            p.entete.OrigineCreation = QStringLiteral("Saisie différée");
            // Appends one line to the voucher. Journal, date and reference come from the head
            // whatever the source row, so the lines agree with the header; only the comment comes
            // from the source. The reference returned points into p.lignes and must not be used
            // after the next call, which may move the list.
            const auto ajoute = [&](const Ligne& source, const QString& numero, double montant, int sens,
                                    const QString& libelle) -> entry::LigneEcriture& {
                entry::LigneEcriture l;
                entry::InitLigneEcriture(l);
                l.Journal = tete.journal;
                l.Date = tete.date;
                l.Reference = tete.reference;
                l.Commentaire = source.commentaire;
                l.LibManu = libelle.left(50);
                l.Compte = numero;
                // Each amount is converted by itself, so lines that balance in the currency of the
                // entry may no longer balance in that of the books; the end of construit makes up
                // the difference.
                const vb::Currency converti = core::ConvertitMontant(montant, tete.date, devise, monnaie);
                l.Montant = converti;
                // The original amount is kept only when the voucher is in another currency than
                // the books, compared without regard to case.
                if (devise.compare(monnaie, Qt::CaseInsensitive) != 0)
                    l.devMontant = vb::Currency::fromDouble(montant);
                l.Sens = sens;
                l.Signe = 1;
                p.lignes.append(l);
                return p.lignes.last();
            };
            // In a journal of type "T" a row carries up to two movements: montant credits compte
            // and montantTva debits compteTva. The voucher is then closed by a single line on the
            // journal's balancing account.
            if (j->type == QLatin1String("T")) {
                double net = 0;
                for (const Ligne& s : groupe) {
                    if (!s.compte.isEmpty() && s.montant != 0) {
                        ajoute(s, s.compte, s.montant, -1, s.libManu);
                        net += s.montant;
                    }
                    if (!s.compteTva.isEmpty() && s.montantTva != 0) {
                        ajoute(s, s.compteTva, s.montantTva, 1, s.libManu);
                        net -= s.montantTva;
                    }
                    // Each row is noted, even one that gave no line, because ecrit deletes the
                    // group as a whole.
                    p.compteurs << s.compteur;
                }
                // net is credits less debits. With 500 credited and 120 debited, net is 380 and
                // the balancing account is debited by 380; a negative net credits it.
                if (std::fabs(net) >= 0.00005)
                    ajoute(tete, j->compteSolde, std::fabs(net), net > 0 ? 1 : -1, j->nom);
            } else {
                // Sales debit the TTC and credit the VAT and HT; purchases the other way; a credit
                // note reverses both.
                int sensTtc = j->type == QLatin1String("V") ? 1 : -1;
                // This is the type of the row, not of the journal: "A" marks a credit note here,
                // so a credit note in a sales journal credits the TTC and debits the VAT and HT.
                if (tete.type == QLatin1String("A")) sensTtc = -sensTtc;
                // The TTC comes from the head alone; the amounts of VAT and HT of each row, the
                // head included, are then taken off it.
                double reste = tete.montant;
                ajoute(tete, tete.compte, tete.montant, sensTtc, tete.libManu);
                for (const Ligne& s : groupe) {
                    if (!s.compteTva.isEmpty() && s.montantTva != 0) {
                        const CompteInfo& c = compte(s.compteTva);
                        entry::LigneEcriture& l = ajoute(s, s.compteTva, s.montantTva, -sensTtc, s.libManu);
                        l.TxTVA = c.tx;
                        l.FlEnc = c.enc;
                        reste -= s.montantTva;
                    }
                    if (!s.compteHT.isEmpty() && s.montantHT != 0) {
                        entry::LigneEcriture& l = ajoute(s, s.compteHT, s.montantHT, -sensTtc, s.libManu);
                        l.FlAna = compte(s.compteHT).postes.has_value();
                        reste -= s.montantHT;
                    }
                    p.compteurs << s.compteur;
                }
                // What an unbalanced group lacks waits on the suspense account.
                reste = core::Arrondi(reste, 4);
                // On a sale of 120 with 20 of VAT and 95 of HT, reste is 5 and is credited like
                // the HT: 120 against 20 + 95 + 5. With 105 of HT it is -5 and goes on the side of
                // the TTC. After rounding to 4 decimals the smallest difference is 0.0001, so the
                // threshold only filters out zero.
                if (std::fabs(reste) >= 0.00005)
                    ajoute(tete, j->compteAttente, std::fabs(reste), reste > 0 ? -sensTtc : sensTtc, tete.libManu);
            }
            // A difference left by the conversion goes on the rounding account.
            qint64 solde = 0;
            // The sum is made on the raw integers of Currency, in ten-thousandths, so the
            // comparison with zero is exact.
            for (const entry::LigneEcriture& l : std::as_const(p.lignes))
                solde += entry::MontantSigneLigne(l).raw();
            if (solde != 0) {
                // Debits of 100.01 against credits of 100.02 give a solde of -100, hence a debit
                // of 0.01. The line is created with 0 and its amount set afterwards, because the
                // difference is already in the currency of the books and must not be converted. It
                // has no counterpart in the entry's currency, so devMontant is zero.
                entry::LigneEcriture& l = ajoute(tete, compteArrondi, 0, solde > 0 ? -1 : 1, tete.libManu);
                l.Montant = vb::Currency::fromRaw(std::llabs(solde));
                l.devMontant = vb::Currency();
                m_arrondi = true;
            }
            return p;
        }

        // Ecrite: voucher committed. Partie: its rows were no longer all there, and the run goes
        // on. Echec: the run stops.
        enum class Issue { Ecrite, Partie, Echec };

        // The voucher, its analytic rows and the deletion of its rows, all or nothing. Its rows
        // go first: when one of them is no longer there (another workstation integrated or
        // deleted the group since it was read), nothing is written and the group is passed over.
        Issue ecrit(PieceDifferee& p)
        {
            // The rounding account is created only once a voucher of the run needs it, and once
            // per run. This comes before the transaction opens, so cancelling the voucher does not
            // undo it.
            if (m_arrondi && !m_arrondiCree) {
                company::CreeCompteArrondi(compteArrondi);
                m_arrondiCree = true;
            }
            // From here on, only valide() at the end makes the changes final; the returns before
            // it leave without confirming them.
            company::TransactionPoste transaction;
            if (!transaction.debutee()) return Issue::Echec;
            try {
                long supprimees = 0;
                for (const long c : std::as_const(p.compteurs)) {
                    Requete r;
                    supprimees
                        += r.execute(QStringLiteral("DELETE FROM EcrSimple WHERE Compteur = ") + r.valeur(vb::Variant(static_cast<int>(c))));
                }
                // A group of three rows of which one is already gone gives 2 deletions against 3
                // expected. The cancellation brings back the two rows just deleted, and no voucher
                // is written.
                if (supprimees != p.compteurs.size()) {
                    transaction.annule();
                    return Issue::Partie;
                }
                if (!entry::EcritPiece(p.entete, p.lignes)) return Issue::Echec;
                // The analytic rows come after EcritPiece because they copy the Numero of the
                // lines, which construit does not set.
                for (const entry::LigneEcriture& l : std::as_const(p.lignes)) {
                    if (core::ValNum(l.FlAna) == 0) continue;
                    session::LigneEcriture a;
                    a.Numero = l.Numero;
                    a.Date = l.Date;
                    a.Journal = TexteRogne(l.Journal);
                    a.Reference = TexteRogne(l.Reference);
                    a.Compte = TexteRogne(l.Compte);
                    // A Currency holds ten-thousandths: a raw 955000 is 95.50.
                    a.Montant = vb::Variant(l.Montant).entierBrut() / 10000.0;
                    a.Sens = vb::CInt(l.Sens);
                    a.LibManu = TexteRogne(l.LibManu);
                    // postes has a value here: construit set FlAna from the same cached account,
                    // under the same trimmed number.
                    session::RepartitionAnalytique(a, *compte(a.Compte).postes);
                }
            } catch (const vb::Erreur&) {
                core::GereErreur(QStringLiteral("Intégration des écritures différées"));
                return Issue::Echec;
            }
            return transaction.valide() ? Issue::Ecrite : Issue::Echec;
        }

    private:
        QHash<QString, Journal> m_journaux;
        QHash<QString, CompteInfo> m_comptes;
        bool m_arrondi = false;
        bool m_arrondiCree = false;
    };

} // namespace

// Debit less credit, rounded to the decimals of the books, which removes the residue of adding
// doubles.
double BilanIntegration::solde() const
{
    return core::Arrondi(debit - credit, core::dossier().NbDecimalesDossier);
}

BilanIntegration IntegreDifferees(const QString& critere, SuiviIntegration* suivi)
{
    BilanIntegration bilan;
    Integrateur integrateur;
    integrateur.ana100 = company::GetPref(company::prefs::AnalytiqueCent).trimmed();
    integrateur.anap = company::GetPref(company::prefs::PosteAnalytiqueDefaut).trimmed();
    integrateur.compteArrondi = company::CompteArrondiEuro();
    // With the default post required but not named, analytic splitting is turned off for the whole
    // run, even for accounts that have a key of their own. The vouchers themselves are still
    // written.
    if (integrateur.ana100 == QLatin1String("O") && integrateur.anap.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Attention, il n'y a pas de poste analytique@ par défaut dans les préférences. Aucune@ "
                                      "écriture analytique n'est possible.@"));
        integrateur.analytique = false;
    }
    if (core::MsgBoite(QStringLiteral("?#Voulez-vous intégrer ces écritures ?"),
            QStringLiteral("intégration écritures différées"), QStringLiteral("&Oui;&Non"))
        != 1)
        return bilan;
    Requete r;
    QString erreur;
    // No value means an invalid criterion, explained in erreur; an empty string means no
    // restriction, and the queries then leave out their WHERE. The condition is built with r, so
    // the same r is passed on to the queries that use it.
    const std::optional<QString> condition = CritereJournaux(critere, QStringLiteral("EcrSimple.Journal"), r, &erreur);
    if (!condition) {
        core::MsgBoite(erreur, QStringLiteral("Critère"));
        return bilan;
    }
    QList<QList<Ligne>> pieces;
    try {
        // The periods are checked for the whole selection before any voucher is written, so one
        // closed journal holds back the others too.
        if (!periodesOuvertes(*condition, r)) return bilan;
        pieces = groupes(litLignes(*condition, r));
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Intégration des écritures différées"));
        return bilan;
    }
    if (pieces.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Aucune donnée à traiter"), QStringLiteral("Sélection vide"));
        return bilan;
    }
    // From here on the caller shows the results; the returns above leave lance false, which means
    // that nothing was touched.
    bilan.lance = true;
    // Progress is counted in rows: groups of 3, 1 and 2 rows make a total of 6, and the first one
    // done is half the work.
    int total = 0;
    for (const QList<Ligne>& g : std::as_const(pieces))
        total += static_cast<int>(g.size());
    int faites = 0;
    for (const QList<Ligne>& g : std::as_const(pieces)) {
        // Asked between two transactions, so a stop never cuts a voucher in two.
        if (suivi && suivi->arretDemande()) {
            bilan.interrompu = true;
            break;
        }
        std::optional<PieceDifferee> p = integrateur.construit(g);
        // A missing journal ends the run instead of skipping the group; its rows stay in
        // EcrSimple, and the vouchers before it stay written.
        if (!p) {
            core::MsgBoite(QStringLiteral("Ce Journal n'existe plus"), kTitreArret);
            bilan.interrompu = true;
            break;
        }
        const Integrateur::Issue issue = integrateur.ecrit(*p);
        if (issue == Integrateur::Issue::Echec) {
            bilan.interrompu = true;
            break;
        }
        // Groups passed over count as done as well, otherwise the progress would not reach the
        // total. They add nothing to the vouchers, lines and amounts reported.
        faites += static_cast<int>(g.size());
        if (issue == Integrateur::Issue::Partie) {
            if (suivi) suivi->progression(faites, total);
            continue;
        }
        ++bilan.pieces;
        // The lines added for balancing, suspense and rounding are counted with the others, so
        // bilan.lignes can exceed the number of rows read.
        for (const entry::LigneEcriture& l : std::as_const(p->lignes)) {
            ++bilan.lignes;
            const double m = vb::Variant(l.Montant).entierBrut() / 10000.0;
            (vb::CInt(l.Sens) == 1 ? bilan.debit : bilan.credit) += m;
        }
        if (suivi) suivi->progression(faites, total);
    }
    return bilan;
}

// Deletes in a single statement and a single transaction, without reading the rows or checking the
// periods, so entries of a closed period can be removed as well.
long SupprimeDifferees(const QString& critere)
{
    if (core::MsgBoite(QStringLiteral("!#Voulez-vous vraiment annuler toutes les saisies différées ?"),
            QStringLiteral("Annulation saisie"), QStringLiteral("&Oui;&Non"))
        != 1)
        return -1;
    Requete r;
    QString erreur;
    const std::optional<QString> condition = CritereJournaux(critere, QStringLiteral("EcrSimple.Journal"), r, &erreur);
    if (!condition) {
        core::MsgBoite(erreur, QStringLiteral("Critère"));
        return -1;
    }
    QString corps = QStringLiteral("DELETE FROM EcrSimple");
    if (!condition->isEmpty()) corps += QStringLiteral(" WHERE ") + *condition;
    company::TransactionPoste transaction;
    // Each way out without a committed deletion returns -1, which the window tells apart from 0, a
    // deletion that matched no row.
    if (!transaction.debutee()) return -1;
    long n = 0;
    try {
        n = r.execute(corps);
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Suppression des écritures différées"));
        return -1;
    }
    // The count is given only once the transaction is confirmed; before that the rows are not yet
    // gone for good.
    return transaction.valide() ? n : -1;
}

} // namespace deferred
