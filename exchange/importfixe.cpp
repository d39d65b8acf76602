/*
 * Imports fixed-width files of accounting entries or of accounts into the company's database. For
 * entries, `Traitement` picks the layout from the file name, and `Passe` checks each line, gathers
 * accepted ones in `m_voucher` and writes the voucher once a line starts the next one or the file
 * ends. Analytic rows and lettering follow each written voucher, while due dates wait in memory
 * and reach the financial module after the commit. Account files go through `EcrivainComptes`
 * instead. Both paths run inside `ImportEnTransaction`, so a failure or an abandoned run undoes
 * the whole file, whereas a rejected line is only counted and skipped.
 */
#include "exchange/importfixe.h"

#include "company/clespreferences.h"
#include "company/conversioneuro.h"
#include "company/lienfinancier.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/devises.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/cumuls.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "entry/financier.h"
#include "exchange/fixe.h"
#include "exchange/requetes.h"
#include "exchange/ventilations.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "server/clscompte.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cmath>
#include <memory>
#include <optional>

namespace exchange {

namespace {

    const QString kNatureRejet = QStringLiteral("Nature du rejet");

    // "JJMMAA" as a date, its century by the system's windowing; invalid when it is none.
    QDate dateJJMMAA(const QString& t)
    {
        // Length and digits are tested before conversion, so "310199" becomes "31/01/99", while a
        // six-character text such as "1/2/99" is refused instead of being cut at the wrong places.
        if (t.size() != 6) return {};
        for (const QChar c : t)
            if (!c.isDigit()) return {};
        return qdate(core::DateSiecle(vb::Variant(t.left(2) + u'/' + t.mid(2, 2) + u'/' + t.mid(4, 2))));
    }

    QString sansBlancsFinaux(const QString& t)
    {
        // Only spaces at the end are removed; leading ones are part of the label and stay.
        qsizetype n = t.size();
        while (n > 0 && t.at(n - 1) == u' ')
            --n;
        return t.left(n);
    }

    qint64 centimes(double x)
    {
        // Amounts are compared as whole hundredths because sums of doubles drift: 0.1 + 0.2 is not
        // equal to 0.3, but both give 30 here.
        return qRound64(x * 100);
    }

    // A currency code the company's tables can hold.
    bool codeDevise(const QString& code)
    {
        if (code.isEmpty() || code.size() > 3) return false;
        // `isLetterOrNumber` also accepts accented letters and other scripts, hence the second
        // test that keeps to ASCII.
        for (const QChar c : code)
            if (!(c.isLetterOrNumber() && c.unicode() < 128)) return false;
        return true;
    }

    // A line read and kept until its voucher is written.
    struct LigneLue
    {
        entry::LigneEcriture l;
        LigneFixe lue;
        bool analytique = false; // the account's analytic option
        bool lettrable = false; // the account's lettering option
        // Holds the amount as the file signs it; `analytique` needs that sign when it completes or
        // cuts the file's own analytic entries.
        double montantDevise = 0; // the amount in the voucher's currency
    };

    // What goes to the financial module once the file is committed.
    struct EcheancesLigne
    {
        // The number given to the line when its voucher was written, which is why these records
        // are filled in `ecritVoucher` and not while reading.
        long numEcr = 0;
        QString compte, libelle, reference, devise;
        // 1 for a debit, -1 for a credit. With the amount's sign it decides in `echeances` between
        // a due date and a settlement.
        int sens = 1;
        vb::Variant datePiece;
        QList<EcheanceFixe> echeances;
    };

    struct Voucher
    {
        // The date, currency and label come from the line that opened the voucher. They are set
        // right after the previous voucher has been written.
        QDate date;
        QString devise, libelle;
        LigneFixe premiere;
        QList<LigneLue> lignes;
        double debit = 0, credit = 0; // in the voucher's currency
    };

    // One object serves one file, with calls in a fixed order: `journal` first, then `lignes`,
    // `retablitNumero` before the commit and `echeances` after it. The account, currency and post
    // caches live as long as the object, as does the answer to the date question.
    class Passe
    {
    public:
        // `m_nom` is computed from `m_chemin`. Members are initialised in the order of their
        // declaration, so `m_chemin` must stay declared before it.
        Passe(ImportFixe& appelant, DispositionFixe disposition, const QString& chemin)
            : m_appelant(appelant)
            , m_disposition(disposition)
            , m_chemin(win::cheminLinux(chemin))
            , m_nom(QFileInfo(m_chemin).fileName())
            , m_q(core::base().DbDossier)
            , m_debutExercices(qdate(core::dossier().DateDebutExercices))
            , m_finExercices(qdate(core::dossier().DateFinExercices))
            , m_monnaie(core::dossier().MonnaieDossier)
        {
        }

        // Reads the journal of the name: false (told) when it is missing.
        bool journal()
        {
            m_journal = JournalDuNom(m_disposition, m_nom);
            dao::Recordset rs = m_q.requete(
                QStringLiteral("PARAMETERS [p0] Text(255); SELECT Type, DernMoisClot, CmptAtt, NumPiece "
                               "FROM Journaux WHERE Code = [p0]"),
                { m_journal });
            // An empty code counts as missing whatever the query returned. The fields are read
            // only when there is a row.
            const bool existe = !m_journal.isEmpty() && !rs.Eof();
            if (existe) {
                m_type = vb::CStr(rs(0).Value()).trimmed().toUpper();
                m_moisClos = qdate(rs(1).Value());
                const vb::Variant att = rs(2).Value();
                m_attente = att.isNull() ? QString() : vb::CStr(att).trimmed();
                const vb::Variant numero = rs(3).Value();
                // A null counter leaves the optional empty, and `retablitNumero` then has nothing
                // to put back.
                if (!numero.isNull()) m_numPieceAvant = vb::CStr(numero);
            }
            rs.Close();
            if (!existe) {
                core::MsgBoite(QStringLiteral("!# Le journal '") + m_journal
                        + QStringLiteral("' n'existe pas, ") + QStringLiteral("@ le fichier ") + m_nom
                        + QStringLiteral(" ne sera pas")
                        + QStringLiteral("@intégré avant la création de ce journal."),
                    QStringLiteral("Avertissement"));
                return false;
            }
            // The journal's own suspense account comes first, the company's preference only when
            // the journal has none. If both are empty, vouchers are not completed.
            if (m_attente.isEmpty()) m_attente = company::GetPref(company::prefs::CompteAttente).trimmed();
            m_completion = company::GetPref(company::prefs::SoldeAutomatique, m_journal).trimmed().toUpper()
                == QLatin1String("O");
            // For a treasury journal with E35 at "O", a voucher may gather lines of different days
            // of one month, each keeping its own date. Otherwise a change of date ends the
            // voucher.
            m_parMois = m_type == QLatin1String("T")
                && company::GetPref(QStringLiteral("E35"), m_journal).trimmed().toUpper()
                    == QLatin1String("O");
            if (company::GetPref(QStringLiteral("IMPLET01")).trimmed().toUpper() == QLatin1String("O"))
                m_modeLettrage = company::GetPref(QStringLiteral("IMPLET02")).trimmed().toUpper();
            m_ana100
                = company::GetPref(company::prefs::AnalytiqueCent).trimmed().toUpper() == QLatin1String("O");
            m_posteReste
                = company::GetPref(company::prefs::PosteAnalytiqueDefaut).trimmed().toUpper().left(8);
            m_garderNumero
                = company::GetPref(QStringLiteral("INCRE")).trimmed().toUpper() == QLatin1String("N");
            return true;
        }

        // With INCRE "N" the import leaves the journal's voucher counter as it found it (the
        // imported references are the other program's, not this journal's sequence).
        void retablitNumero()
        {
            // Runs inside the transaction, after the last voucher, so that the old counter value
            // and the vouchers are committed together.
            if (!m_garderNumero || !m_numPieceAvant) return;
            m_q.execute(
                QStringLiteral("PARAMETERS [p0] Text(255), [p1] Text(255); UPDATE Journaux SET NumPiece "
                               "= [p0] WHERE Code = [p1]"),
                { *m_numPieceAvant, m_journal });
        }

        // The lines of the file; Integre when the last voucher is written too.
        ImportFixe::Issue lignes()
        {
            LecteurFixe lecteur;
            const int longueur = LongueurFixe(m_disposition);
            if (!lecteur.ouvre(m_chemin, LongueurMaxFixe(m_disposition), m_raison))
                return ImportFixe::Issue::Echec;
            // Only an estimate for the progress display, counting two characters per line for its
            // end. The minimum of 1 keeps a very small file from giving a total of zero.
            const qint64 total = std::max<qint64>(1, lecteur.taille() / (longueur + 2));
            QString texte;
            while (lecteur.suivante(texte)) {
                m_numeroLigne = lecteur.numero();
                // A line may be up to five characters short and still be read: with a layout of
                // 100, 95 characters pass and 94 are rejected.
                if (texte.size() < longueur - 5) {
                    ++m_appelant.Rejets;
                } else {
                    const LigneFixe l = LitLigneFixe(m_disposition, texte);
                    // The stop request waits, in the ECR layout, for the first line of a voucher.
                    if (demandeArret() && (m_disposition != DispositionFixe::ECR || l.nouvellePiece)) {
                        if (core::MsgBoite(QStringLiteral("!# Voulez-vous stopper l'importation ?"),
                                QStringLiteral("Arrêt importation"), QStringLiteral("&Oui;&Non"))
                            == 1)
                            return ecritVoucher() ? ImportFixe::Issue::Arrete : ImportFixe::Issue::Echec;
                        *m_appelant.DemandeArret = false;
                    }
                    const ImportFixe::Issue issue = ligne(l);
                    // `Integre` here means "carry on": a rejected line returns it too. Anything
                    // else ends the file at once, without writing the voucher under way.
                    if (issue != ImportFixe::Issue::Integre) return issue;
                }
                if (m_appelant.Progression) m_appelant.Progression(m_numeroLigne, total);
            }
            // The loop ends in the same way at the end of the file and on a read error. The error
            // is therefore tested before the last voucher is written, so that a truncated read is
            // not taken for a complete file.
            if (!lecteur.erreur().isEmpty()) {
                m_raison = lecteur.erreur();
                return ImportFixe::Issue::Echec;
            }
            return ecritVoucher() ? ImportFixe::Issue::Integre : ImportFixe::Issue::Echec;
        }

        // Hands the due dates to the financial module (after the commit).
        void echeances()
        {
            // A file without due dates must not raise the missing-link message, so the list is
            // tested before the module.
            if (m_echeances.isEmpty()) return;
            entry::ModuleFinancier& module = entry::moduleFinancier();
            if (!module.Lie()) {
                company::ErreurLienFinancier(true);
                return;
            }
            // The payment mode used for a customer when nothing more precise is known; P14 plays
            // the same part for a supplier, and both fall back to "C".
            QString defautClient = company::GetPref(QStringLiteral("P13")).trimmed();
            if (defautClient.isEmpty()) defautClient = QStringLiteral("C");
            QString defautFournisseur = company::GetPref(QStringLiteral("P14")).trimmed();
            if (defautFournisseur.isEmpty()) defautFournisseur = QStringLiteral("C");
            server::ClsCompte c;
            c.SetMessage(false);
            for (const EcheancesLigne& e : m_echeances) {
                // An account that cannot be read is passed over: the vouchers are committed by
                // now, and the other due dates can still be handed on.
                if (!c.Init(e.compte, server::ModeLecture)) continue;
                const bool client = (c.vAttribut() & server::ClsCompte::BitClient) != 0;
                const bool fournisseur = (c.vAttribut() & server::ClsCompte::BitFournisseur) != 0;
                // Only a customer or supplier account with the due-date option goes further. This
                // is tested here, on the account as it stands after the import, and not while
                // reading the lines.
                if ((!client && !fournisseur) || !c.option(server::ClsCompte::CEch)) continue;
                const QString genre = client ? entry::GenreClient : entry::GenreFournisseur;
                for (const EcheanceFixe& ech : e.echeances) {
                    const QDate date = dateJJMMAA(ech.date);
                    // A due date without a valid date, or whose amount rounds to zero, is dropped
                    // without being counted as a rejected line.
                    if (ech.date.isEmpty() || !date.isValid() || centimes(ech.montant) == 0) continue;
                    // Positive means debit. A customer account debited by 120 gives +120 and a due
                    // date; credited by 120, it gives -120 and a settlement. For a supplier it is
                    // the reverse.
                    const double signe = ech.montant * e.sens;
                    if ((client && signe < 0) || (fournisseur && signe > 0)) {
                        entry::ReglementFinancier r;
                        r.numEcr = e.numEcr;
                        r.genre = genre;
                        r.avoir = false;
                        r.modeP = client ? defautClient : defautFournisseur;
                        r.codeDev = e.devise;
                        r.libelle = e.libelle;
                        r.refDoc = e.reference;
                        r.compte = e.compte;
                        r.dateR = r.dateE = r.dateA = dateVB(date);
                        // The amount is handed over without its sign, the direction being carried
                        // by the choice between settlement and due date.
                        r.mtDev = std::abs(ech.montant);
                        module.EcritReglement(r);
                    } else {
                        entry::EcheanceFinanciere f;
                        f.numEcr = e.numEcr;
                        f.genre = genre;
                        f.dateE = dateVB(date);
                        f.dateP = e.datePiece;
                        f.libelle = e.libelle;
                        const QString codeRgl = c.tiers(server::ClsCompte::CodeRgl).trimmed();
                        // A due date prefers the payment code stored on the account and uses the
                        // default only when there is none; a settlement takes the default
                        // directly.
                        f.modeP = !codeRgl.isEmpty() ? codeRgl : client ? defautClient : defautFournisseur;
                        f.mtDev = std::abs(ech.montant);
                        f.codeDev = e.devise;
                        f.compte = e.compte;
                        f.refDoc = e.reference;
                        module.EcritEcheance(f);
                    }
                }
            }
        }

        const QString& raison() const { return m_raison; }

    private:
        // The pointer may be null, which means that no stop can be asked for. Code that clears the
        // flag must have had true from here first.
        bool demandeArret() const { return m_appelant.DemandeArret && *m_appelant.DemandeArret; }

        ImportFixe::Issue rejette()
        {
            // Returning `Integre` after counting lets the reading loop go on to the next line, so
            // one bad line does not fail the file.
            ++m_appelant.Rejets;
            return ImportFixe::Issue::Integre;
        }

        bool echec(const QString& quoi)
        {
            // The line number is that of the line being read. For a voucher written when the next
            // one begins, it is therefore the number of the line that opened the new voucher.
            m_raison = QStringLiteral("Fichier %1, ligne %2 : %3").arg(m_chemin).arg(m_numeroLigne).arg(quoi);
            return false;
        }

        // The date test of a line: the question, once per file; the line's date moved on
        // "&Intégrer". Integre to go on with the line, Abandon on "&Quitter", Echec (meaning
        // "reject") on "&Rejeter".
        ImportFixe::Issue testeDate(QDate& date, const QString& reference)
        {
            // The last day of the closed month is itself closed: with a month closed on 31
            // January, 31 January is caught and 1 February passes.
            const bool avantCloture = m_moisClos.isValid() && date <= m_moisClos;
            const bool horsExercices = !avantCloture
                && ((m_debutExercices.isValid() && date < m_debutExercices)
                    || (m_finExercices.isValid() && date > m_finExercices));
            if (!avantCloture && !horsExercices) return ImportFixe::Issue::Integre;
            // The first answer serves both causes for the rest of the file, even if the question
            // was asked about the other one.
            if (m_reponseDate == 0) {
                const QString raison = avantCloture
                    ? QStringLiteral(" est antérieure@ à la date de clôture mensuelle du journal ")
                        + m_journal
                    : QStringLiteral(" n 'est pas comprise@ dans l'intervalle de l'exercice en cours");
                m_reponseDate = core::MsgBoite(QStringLiteral("!#La date de l'écriture (Référence ")
                        + reference.trimmed() + QStringLiteral(") ") + raison
                        + QStringLiteral(".@@ Voulez-vous : @") + QStringLiteral("@ - Quitter l'import")
                        + QStringLiteral("@ - Rejeter toutes les écritures dans ce cas")
                        + QStringLiteral(
                            "@ - Intégrer toutes les écritures dans ce cas au premier jour possible"),
                    kNatureRejet, QStringLiteral("&Quitter;&Rejeter;&Intégrer"));
                // A value outside the three buttons counts as "&Quitter", the choice that writes
                // nothing.
                if (m_reponseDate < 1 || m_reponseDate > 3) m_reponseDate = 1;
            }
            if (m_reponseDate == 1) return ImportFixe::Issue::Abandon;
            if (m_reponseDate == 2) return ImportFixe::Issue::Echec;
            // With a month closed on 31 January the line moves to 1 February; without any closed
            // month it moves to the first day of the fiscal years.
            date = m_moisClos.isValid() ? m_moisClos.addDays(1) : m_debutExercices;
            return ImportFixe::Issue::Integre;
        }

        // The account's options, read once per file; false when it cannot be created.
        bool compte(const QString& numero, LigneLue& lue)
        {
            // The options are copied into a cache because `m_lecteur` holds one account at a time
            // and moves on with the next number.
            auto it = m_comptes.find(numero);
            if (it == m_comptes.end()) {
                if (!m_lecteur) {
                    m_lecteur = std::make_unique<server::ClsCompte>();
                    m_lecteur->SetMessage(false);
                }
                server::ClsCompte& c = *m_lecteur;
                if (!c.Existe(numero)) {
                    if (!creeCompte(numero)) return false;
                    // Asked again after the creation, since the options below are read from the
                    // reader and it has to hold the new account.
                    c.Existe(numero);
                }
                Options o;
                o.ana = c.option(server::ClsCompte::CAna);
                o.ech = c.option(server::ClsCompte::CEch);
                o.let = c.option(server::ClsCompte::CLet);
                o.enc = c.option(server::ClsCompte::CEnc);
                o.tva = c.vTva();
                // Emptying the cache only costs new reads. `it` is assigned again by the insertion
                // that follows, so no old position is used.
                if (m_comptes.size() >= 100000) m_comptes.clear();
                it = m_comptes.insert(numero, o);
            }
            lue.analytique = it->ana;
            lue.lettrable = it->let;
            lue.l.TxTVA = it->tva;
            lue.l.FlEnc = it->enc;
            return true;
        }

        bool creeCompte(const QString& numero)
        {
            // Kept apart from `m_lecteur`, so that creating an account does not disturb the
            // reader. It is opened at the first missing account and reused afterwards.
            if (!m_createur) {
                m_createur = std::make_unique<server::ClsCompte>();
                m_createur->SetMessage(false);
            }
            server::ClsCompte& c = *m_createur;
            if (!c.Init(numero, server::ModeCreation))
                return echec(QStringLiteral("compte %1 impossible à créer").arg(numero));
            c.setNom(QStringLiteral("Compte à définir"));
            if (!c.Ecrit()) return echec(QStringLiteral("compte %1 impossible à créer").arg(numero));
            // Counted at once, although the transaction may still be undone; `Traitement` sets the
            // count back to zero in that case.
            ++m_appelant.Comptes;
            return true;
        }

        // A currency of an ECR line, created with its rate when missing.
        void creeDevise(const QString& code, const QDate& date, double valeur)
        {
            // One entry per currency and day, because a currency already known may still need a
            // rate for a new date.
            const QString cle = code + u'\x1f' + date.toString(Qt::ISODate);
            if (m_devises.contains(cle)) return;
            // Read before any insertion, so it describes the currency as the company had it. The
            // count that follows tells a missing row from a null field.
            const vb::Variant deviseIn = m_q.valeur(
                QStringLiteral("PARAMETERS [p0] Text(255); SELECT DeviseIn FROM DeviseE WHERE Code = [p0]"),
                { code });
            const bool existe
                = vb::CLng(m_q.valeur(
                      QStringLiteral(
                          "PARAMETERS [p0] Text(255); SELECT Count(*) FROM DeviseE WHERE Code = [p0]"),
                      { code }))
                > 0;
            const bool zoneEuro = existe && !deviseIn.isNull() && !deviseIn.isEmpty() && vb::CBool(deviseIn);
            if (!existe)
                m_q.execute(
                    QStringLiteral(
                        "PARAMETERS [p0] Text(255), [p1] DateTime; INSERT INTO DeviseE (Code, Nom, "
                        "Symbole, Note, DeviseIn, DateIn, DateDerModif) VALUES ([p0], 'Nom à définir', "
                        "'?', '', False, [p1], [p1])"),
                    { code, vb::Variant(vb::Now()) });
            // A new currency gets a rate row without a query. A known one gets it only outside the
            // euro zone and when that day has none, so an existing rate is never replaced.
            const bool ligneDeCours = !existe
                || (!zoneEuro
                    && vb::CLng(m_q.valeur(
                           QStringLiteral("PARAMETERS [p0] Text(255), [p1] DateTime; SELECT Count(*) "
                                          "FROM DeviseL WHERE Code = [p0] AND [Date] = [p1]"),
                           { code, dateVB(date) }))
                        == 0);
            if (ligneDeCours) {
                // From 1 January 1999 the rate goes to `valeuro`, before that date to `Valeur`;
                // the other column takes zero.
                const bool euro = date >= QDate(1999, 1, 1);
                m_q.execute(
                    QStringLiteral("PARAMETERS [p0] Text(255), [p1] DateTime, [p2] Double, [p3] Double; "
                                   "INSERT INTO DeviseL (Code, [Date], valeuro, Valeur) VALUES ([p0], [p1], "
                                   "[p2], [p3])"),
                    { code, dateVB(date), euro ? valeur : 0.0, euro ? 0.0 : valeur });
            }
            if (m_devises.size() >= 100000) m_devises.clear();
            m_devises.insert(cle);
        }

        ImportFixe::Issue ligne(const LigneFixe& l)
        {
            // Date: an empty one is today's and is not tested.
            QDate date;
            if (l.date.isEmpty()) {
                date = vb::versQDate(vb::Date());
            } else {
                date = dateJJMMAA(l.date);
                if (!date.isValid()) return rejette();
                const ImportFixe::Issue issue = testeDate(date, l.reference);
                if (issue == ImportFixe::Issue::Abandon) return issue;
                // From `testeDate`, `Echec` only means "reject this line". It is turned into a
                // counted rejection here and must not be passed on, as the caller would stop the
                // file.
                if (issue == ImportFixe::Issue::Echec) return rejette();
            }
            // Account.
            QString numero = l.compte;
            // The check is given a copy, which is the number used from here on; the message shows
            // the number as the file has it.
            if (!core::ControleNumeroCompte(numero)) {
                core::MsgBoite(QStringLiteral("!#Compte ") + l.compte
                        + QStringLiteral(" non valide@, l'écriture n'est pas enregistrée. @L'erreur s'est "
                                         "produite à la ligne")
                        + QString::number(m_numeroLigne) + QStringLiteral(" du fichier en cours "),
                    kNatureRejet);
                return rejette();
            }
            LigneLue lue;
            entry::InitLigneEcriture(lue.l);
            // Unlike an invalid number, an account that cannot be created stops the whole file.
            if (!compte(numero, lue)) return ImportFixe::Issue::Echec;
            // Currency.
            QString devise = l.devise.isEmpty() ? m_monnaie : l.devise;
            if (devise != m_monnaie) {
                // Tested after the account and before the voucher is touched, so that a rejected
                // line leaves the totals and boundaries as they were.
                if (!codeDevise(devise)) return rejette();
                creeDevise(devise, date, l.valeurDevise);
            }

            // Voucher boundaries.
            const bool equilibre = centimes(m_voucher.debit) == centimes(m_voucher.credit);
            bool nouveau = m_voucher.lignes.isEmpty() || equilibre
                || (m_disposition == DispositionFixe::ECR && l.nouvellePiece);
            // A voucher that does not balance yet still ends when the date changes, or the month
            // when `m_parMois` is set. The comparison is with the last accepted line, not with the
            // first line of the voucher.
            if (!nouveau)
                nouveau = m_parMois
                    ? (date.year() != m_dateLigne.year() || date.month() != m_dateLigne.month())
                    : date != m_dateLigne;
            if (nouveau) {
                // Must come before the assignments below, since `ecritVoucher` empties
                // `m_voucher`. When the voucher is the first of the file it has nothing to write
                // and returns true.
                if (!ecritVoucher()) return ImportFixe::Issue::Echec;
                m_voucher.date = date;
                m_voucher.devise = devise;
                m_voucher.libelle = l.libPiece;
                m_voucher.premiere = l;
            }
            // Two places are kept free for the lines `ecritVoucher` may add: one on the suspense
            // account and one for the rounding of a converted voucher.
            if (m_voucher.lignes.size() >= entry::LignesMaxParPiece - 2) {
                echec(QStringLiteral("trop de lignes dans une pièce"));
                return ImportFixe::Issue::Echec;
            }
            m_dateLigne = date;

            entry::LigneEcriture& e = lue.l;
            e.Journal = m_journal;
            // In monthly mode the line keeps its own date; otherwise it takes the voucher's, which
            // is then the same day.
            e.Date = dateVB(m_parMois ? date : m_voucher.date);
            e.Compte = numero;
            e.Reference = l.reference.left(8);
            e.LibManu = sansBlancsFinaux(l.libelle).left(50);
            double montant = 0;
            // The debit is looked at first, and a credit counts only when the debit rounds to
            // zero. With both at zero the line is kept with a nil amount and the side given by
            // `InitLigneEcriture`.
            if (centimes(l.debit) != 0) {
                e.Sens = 1;
                montant = l.debit;
                m_voucher.debit += l.debit;
            } else if (centimes(l.credit) != 0) {
                e.Sens = -1;
                montant = l.credit;
                m_voucher.credit += l.credit;
            }
            lue.montantDevise = montant;
            montant = std::abs(montant);
            if (m_voucher.devise != m_monnaie) {
                // In another currency the line carries both amounts: the one read and its
                // conversion at the line's date. Each line is converted on its own, which is why
                // `arrondi` may find a difference afterwards.
                e.devMontant = vb::Currency::fromDouble(montant);
                e.Montant = core::ConvertitMontant(montant, e.Date, m_voucher.devise, m_monnaie);
            } else {
                e.Montant = vb::Currency::fromDouble(montant);
            }
            // Flagged when the file gives due dates or sets the marker itself, whether or not the
            // financial module accepts them later.
            e.FlEch = !l.echeancesVides || l.drapeauEcheance;
            e.Qte = l.qte;
            e.Unite = l.unite.left(3);
            lue.lue = l;
            m_voucher.lignes.append(lue);
            ++m_appelant.Ecritures;
            return ImportFixe::Issue::Integre;
        }

        // A line the import adds to a voucher, `montant` in its currency on side `sens`.
        LigneLue ligneAjoutee(const QString& compte, double montant, int sens)
        {
            // Needs a voucher with at least one line, whose reference and label are reused. The
            // new line is returned, not appended. Its analytic and lettering markers stay false,
            // so it gets neither analytic rows nor lettering.
            const LigneLue& derniere = m_voucher.lignes.last();
            LigneLue a;
            entry::InitLigneEcriture(a.l);
            a.l.Journal = m_journal;
            a.l.Date = dateVB(m_voucher.date);
            a.l.Compte = compte;
            a.l.Sens = sens;
            a.l.Reference = derniere.l.Reference;
            a.l.LibManu = derniere.l.LibManu;
            if (m_disposition == DispositionFixe::ECR) {
                a.l.Qte = derniere.l.Qte;
                a.l.Unite = derniere.l.Unite;
            }
            if (m_voucher.devise != m_monnaie) {
                a.l.devMontant = vb::Currency::fromDouble(montant);
                a.l.Montant = core::ConvertitMontant(montant, a.l.Date, m_voucher.devise, m_monnaie);
            } else {
                a.l.Montant = vb::Currency::fromDouble(montant);
            }
            return a;
        }

        // Completes (E20, then the rounding of another currency) and writes the voucher under
        // way, then its analytic rows and lettering.
        bool ecritVoucher()
        {
            // `m_voucher` is emptied, then given back its lines, date and currency, because
            // `ligneAjoutee` and `arrondi` work on it. The totals and the heading stay in `v`. On
            // success `m_voucher` ends up empty, ready for the next voucher.
            Voucher v = std::move(m_voucher);
            m_voucher = Voucher();
            if (v.lignes.isEmpty()) return true;
            m_voucher.lignes.swap(v.lignes);
            m_voucher.date = v.date;
            m_voucher.devise = v.devise;
            // In hundredths of the voucher's currency: debits of 100 against credits of 80 give
            // 2000, hence an added credit of 20.00 on the suspense account.
            const qint64 ecart = centimes(v.debit) - centimes(v.credit);
            if (m_completion && ecart != 0 && !m_attente.isEmpty()) {
                QString attente = m_attente;
                if (!core::ControleNumeroCompte(attente))
                    return echec(QStringLiteral("compte d'attente %1 non valide").arg(m_attente));
                LigneLue verif;
                // Called only to have the account exist, created if need be; the options it puts
                // in `verif` are not used.
                if (!compte(attente, verif)) return false;
                m_voucher.lignes.append(ligneAjoutee(attente, std::abs(ecart) / 100.0, ecart > 0 ? -1 : 1));
                ++m_appelant.Ecritures;
            }
            // Has to follow the completion, because the added line is converted as well and can
            // contribute to the rounding difference.
            if (v.devise != m_monnaie && !arrondi()) return false;
            QList<LigneLue> lues;
            lues.swap(m_voucher.lignes);
            m_voucher = Voucher();

            entry::EntetePiece e;
            entry::InitEntetePiece(e);
            e.Journal = m_journal;
            e.Date = dateVB(v.date);
            e.Devise = v.devise;
            e.OrigineCreation = QStringLiteral("Transfert comptable");
            e.SessionCreation = m_appelant.Session;
            // Only this layout fills the label and the origin fields; for the others they stay as
            // `InitEntetePiece` set them.
            if (m_disposition == DispositionFixe::ECR) {
                e.LibPiece = v.libelle.left(60);
                e.OrigineLogiciel = v.premiere.logiciel.left(50);
                e.OrigineDossier = v.premiere.dossier.left(50);
                e.OrigineTypePiece = v.premiere.typePiece.left(50);
                // A number the field can hold, else none.
                const double dgi = NombreFixe(v.premiere.identDGI);
                e.OrigineIdentDGI = dgi >= 0 && dgi <= 2147483647.0 ? long(dgi) : 0L;
                e.Origineinfo = v.premiere.info.left(255);
            }
            // `EcritPiece` works on a separate list of plain entries. The lines are then paired
            // again with `lues` by position, so both lists must keep the same order.
            QList<entry::LigneEcriture> lignes;
            lignes.reserve(lues.size());
            for (const LigneLue& l : lues)
                lignes.append(l.l);
            if (!entry::EcritPiece(e, lignes))
                return echec(QStringLiteral("la pièce du %1 n'a pas pu être écrite")
                                 .arg(v.date.toString(QStringLiteral("dd/MM/yyyy"))));
            for (int i = 0; i < lues.size() && i < lignes.size(); ++i) {
                const entry::LigneEcriture& ecrite = lignes[i];
                // No number means that the entry has no row to attach analytic rows, lettering or
                // due dates to.
                if (ecrite.Numero == 0) continue;
                if (!analytique(lues[i], ecrite, v.devise)) return false;
                if (lues[i].lettrable) lettre(ecrite);
                const LigneFixe& f = lues[i].lue;
                // Due dates need a reference in the file to be kept. They are copied with the
                // values of the entry as written, since the voucher is gone by the time they are
                // used.
                if (!f.echeancesVides && !f.reference.isEmpty() && m_echeances.size() < 10000000)
                    m_echeances.append({ ecrite.Numero, vb::CStr(ecrite.Compte), vb::CStr(ecrite.LibManu),
                        vb::CStr(ecrite.Reference), v.devise, int(vb::CLng(ecrite.Sens)), ecrite.Date,
                        f.echeances });
            }
            return true;
        }

        // A voucher in another currency whose converted amounts do not balance.
        bool arrondi()
        {
            // Measured on the converted amounts, positive when the debits exceed. A debit
            // converted to 10.00 against three credits of 3.33 gives 1000 - 999 = 1.
            qint64 ecart = 0;
            for (const LigneLue& l : m_voucher.lignes)
                ecart += centimes(vb::CDbl(l.l.Montant)) * (vb::CLng(l.l.Sens) == 1 ? 1 : -1);
            if (ecart == 0) return true;
            const vb::Variant deviseIn = m_q.valeur(
                QStringLiteral("PARAMETERS [p0] Text(255); SELECT DeviseIn FROM DeviseE WHERE Code = [p0]"),
                { m_voucher.devise });
            const bool zoneEuro = !deviseIn.isNull() && !deviseIn.isEmpty() && vb::CBool(deviseIn);
            if (zoneEuro) {
                // For a euro-zone currency the difference goes to a rounding account on a line of
                // its own. The number is checked first, then the account is created if needed,
                // before any entry uses it.
                QString compte = company::CompteArrondiEuro();
                if (!core::ControleNumeroCompte(compte))
                    return echec(QStringLiteral("compte d'arrondi %1 non valide").arg(compte));
                company::CreeCompteArrondi(compte);
                LigneLue a = ligneAjoutee(compte, 0, ecart > 0 ? -1 : 1);
                // The voucher balances in its own currency already, so the line carries nothing
                // there and only the difference in the company's currency.
                a.l.devMontant = vb::Currency::fromDouble(0);
                a.l.Montant = vb::Currency::fromDouble(std::abs(ecart) / 100.0);
                m_voucher.lignes.append(a);
                ++m_appelant.Ecritures;
            } else {
                entry::LigneEcriture& l = m_voucher.lignes.last().l;
                const qint64 signe = vb::CLng(l.Sens) == 1 ? 1 : -1;
                // The last line absorbs the difference. In the example of 10.00 against three
                // credits of 3.33, it is worth -333 and becomes -333 - 1 = -334, a credit of 3.34.
                // If the result changes sign, so does the line's side.
                const qint64 corrige = centimes(vb::CDbl(l.Montant)) * signe - ecart;
                l.Sens = corrige < 0 ? -1 : 1;
                l.Montant = vb::Currency::fromDouble(std::abs(corrige) / 100.0);
            }
            return true;
        }

        // The analytic rows of a written line whose account has the analytic option. The key's
        // rows follow the line as written, on its side; the file's entries are signed as its
        // amount is, so the cut of ANA100 goes in that amount's direction.
        bool analytique(const LigneLue& lue, const entry::LigneEcriture& ecrite, const QString& devise)
        {
            if (!lue.analytique) return true;
            QList<Ventilation> v;
            double total = lue.montantDevise;
            // Without entries in the file, the account's distribution key is applied to the
            // absolute amount. With entries, their own amounts are taken and the signed amount is
            // the total they are measured against.
            if (lue.lue.ventilationVide) {
                total = std::abs(lue.montantDevise);
                v = VentilationsCle(m_q, vb::CStr(ecrite.Compte), total, 100);
            } else {
                for (const VentilationFixe& f : lue.lue.ventilations)
                    v.append({ f.poste, f.montant });
            }
            if (m_ana100) v = VentilationsA100(v, total, m_posteReste);
            bool ecrite1 = false;
            for (const Ventilation& x : v) {
                if (centimes(x.montant) == 0) continue;
                // The post must exist before a row refers to it. A code that is not valid fails
                // the file, not just this row.
                if (!poste(x.poste)) return false;
                // Runs on through the file without restarting at each entry: after 999 comes 0,
                // then 1. With a thousand values in the cycle, the rows of one entry keep distinct
                // numbers up to that many.
                m_lig = m_lig >= 999 ? 0 : m_lig + 1;
                // Distribution amounts are in the voucher's currency, so they are converted at the
                // date of the entry, as its own amount was.
                const vb::Currency montant = devise == m_monnaie
                    ? vb::Currency::fromDouble(x.montant)
                    : core::ConvertitMontant(x.montant, ecrite.Date, devise, m_monnaie);
                m_q.execute(
                    QStringLiteral(
                        "PARAMETERS [p0] Long, [p1] Long, [p2] Currency, [p3] DateTime, [p4] Long, "
                        "[p5] Text(255), [p6] Text(255), [p7] Text(255), [p8] Text(255), [p9] Text(255); "
                        "INSERT INTO EcrAna (NumEcr, Lig, Montant, [Date], Sens, Signe, Journal, Code, "
                        "LibManu, Reference, Compte) VALUES ([p0], [p1], [p2], [p3], [p4], 1, [p5], "
                        "[p6], [p7], [p8], [p9])"),
                    { ecrite.Numero, m_lig, vb::Variant(montant), ecrite.Date, ecrite.Sens, m_journal,
                        x.poste, ecrite.LibManu, ecrite.Reference, ecrite.Compte });
                ecrite1 = true;
            }
            // The entry is flagged only if a row was really inserted; a distribution made up of
            // nil amounts leaves it unflagged.
            if (ecrite1)
                m_q.execute(
                    QStringLiteral(
                        "PARAMETERS [p0] Long; UPDATE Ecritures SET FlAna = True WHERE Numero = [p0]"),
                    { ecrite.Numero });
            return true;
        }

        bool poste(const QString& code)
        {
            if (m_postes.contains(code)) return true;
            // Checked before any query, and only for codes not yet met. ASCII letters and digits,
            // "_" and "-" are accepted.
            for (const QChar c : code)
                if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-')
                    return echec(QStringLiteral("poste analytique '%1' non valide").arg(code));
            if (vb::CLng(m_q.valeur(
                    QStringLiteral(
                        "PARAMETERS [p0] Text(255); SELECT Count(*) FROM PosteAna WHERE Code = [p0]"),
                    { code }))
                == 0)
                m_q.execute(QStringLiteral(
                                "PARAMETERS [p0] Text(255); INSERT INTO PosteAna (Code, Nom) VALUES ([p0], "
                                "'Nom à définir')"),
                    { code });
            // Beyond the limit a code is no longer remembered but looked up each time, so no post
            // is inserted twice.
            if (m_postes.size() < 100000) m_postes.insert(code);
            return true;
        }

        // Lettering at import, in a treasury or miscellaneous journal, as IMPLET02 says.
        void lettre(const entry::LigneEcriture& l)
        {
            // The mode is empty unless IMPLET01 is "O", and lettering is then skipped for the
            // whole file.
            if (m_modeLettrage.isEmpty()) return;
            if (m_type != QLatin1String("T") && m_type != QLatin1String("D")) return;
            entry::LettrageSelonMode(m_modeLettrage, vb::CStr(l.Compte), vb::CStr(l.Reference));
        }

        struct Options
        {
            bool ana = false, ech = false, let = false, enc = false;
            double tva = 0;
        };

        ImportFixe& m_appelant;
        DispositionFixe m_disposition;
        QString m_chemin, m_nom;
        Requetes m_q;
        QDate m_debutExercices, m_finExercices;
        QString m_monnaie;
        QString m_journal, m_type, m_attente, m_modeLettrage, m_posteReste;
        // `m_dateLigne` is the date of the last accepted line, after any move made by `testeDate`.
        // `m_moisClos` is invalid when the journal has no closed month.
        QDate m_moisClos, m_dateLigne;
        bool m_completion = false, m_parMois = false, m_ana100 = false, m_garderNumero = false;
        std::optional<QString> m_numPieceAvant; // the journal's counter when first read
        // 0 until the question has been asked, then 1 to quit, 2 to reject, 3 to move the date.
        int m_reponseDate = 0; // the answer to the date question, once per file
        int m_numeroLigne = 0;
        int m_lig = 0;
        Voucher m_voucher;
        QHash<QString, Options> m_comptes;
        QSet<QString> m_devises, m_postes;
        std::unique_ptr<server::ClsCompte> m_lecteur, m_createur;
        QList<EcheancesLigne> m_echeances;
        QString m_raison;
    };

} // namespace

IssueImport ImportEnTransaction(const QString& chemin, QString& raison,
    const std::function<IssueImport()>& corps, const std::function<bool()>& apres)
{
    // The transaction is opened before anything is read or written by `corps`. If it cannot begin,
    // `corps` is not called at all.
    company::TransactionPoste t;
    if (!t.debutee()) {
        raison = QStringLiteral("L'import n'a pas pu commencer : la base est occupée par un autre poste.");
        return IssueImport::Echec;
    }
    IssueImport issue = IssueImport::Echec;
    // Account and journal totals are held back while this object lives and written in one go by
    // `ecrit`, after `corps` and before the commit, so that entries and totals are stored
    // together.
    entry::CumulsDifferes cumuls;
    // A run stopped by the user counts as one to keep: the vouchers written before the stop are
    // committed.
    const auto aEcrire = [&issue] { return issue == IssueImport::Integre || issue == IssueImport::Arrete; };
    // An exception is turned into a failure with its text, so that control reaches the explicit
    // rollback below.
    try {
        issue = corps();
        if (aEcrire() && !cumuls.ecrit()) {
            raison = QStringLiteral(
                "Fichier %1 : les totaux des comptes et des journaux n'ont pas pu être écrits ; "
                "rien n'a été importé.")
                         .arg(chemin);
            issue = IssueImport::Echec;
        }
        // Runs last, once the totals are written. It may be absent, and when it fails without
        // giving a reason a general one is supplied.
        if (aEcrire() && apres && !apres()) {
            if (raison.isEmpty()) raison = QStringLiteral("Fichier %1 : rien n'a été importé.").arg(chemin);
            issue = IssueImport::Echec;
        }
    } catch (const std::exception& e) {
        raison = QStringLiteral("Fichier %1 : %2").arg(chemin, QString::fromUtf8(e.what()));
        issue = IssueImport::Echec;
    }
    // Covers `Abandon` as well as `Echec`: quitting from a question leaves the database as it was.
    if (!aEcrire()) {
        t.annule();
        return issue;
    }
    // A refused commit overrides the result of `corps`, since nothing has been stored.
    if (!t.valide(true)) {
        raison = QStringLiteral("Fichier %1 : l'import n'a pas pu être enregistré, rien n'a été écrit.")
                     .arg(chemin);
        return IssueImport::Echec;
    }
    return issue;
}

int DemandeModePlan()
{
    // The answer is the position of the button: 1 to quit, 2 to create and update, 3 to create
    // only. `TraitementPlan` relies on these numbers, so the order of the labels matters.
    return core::MsgBoite(QStringLiteral("?#Pendant la procédure d'import, vous pouvez :")
            + QStringLiteral("@@- Créer les comptes inexistants et mettre à jour les")
            + QStringLiteral("@comptes déjà créés par remplacement des zones (libellé, Tva,")
            + QStringLiteral("@options (analytique, échéancier...), adresse, règlement),")
            + QStringLiteral("@- Uniquement créer les comptes inexistants.")
            + QStringLiteral("@@Quelle procédure souhaitez-vous réaliser ?"),
        QStringLiteral("Import des Comptes Comptables"), QStringLiteral("-&Quitter;Créer/&M.A.J.;+&Créer"));
}

struct EcrivainComptes::Impl
{
    Impl()
        : q(core::base().DbDossier)
    {
        // Failures come back through the `raison` argument of `ecrit`, with the account number,
        // instead of a message box for each account.
        c.SetMessage(false);
    }
    Requetes q;
    server::ClsCompte c;
};

// The default VAT rate is read once here and serves all the accounts written by this object.
EcrivainComptes::EcrivainComptes(bool miseAJour)
    : d(std::make_unique<Impl>())
    , m_miseAJour(miseAJour)
    , m_tauxDefaut(core::ValNum(vb::Variant(company::GetPref(QStringLiteral("P1")))))
{
}

// Defined here, where `Impl` is complete, because the `unique_ptr` needs the full type to destroy
// it.
EcrivainComptes::~EcrivainComptes() = default;

bool EcrivainComptes::ecrit(const CompteFixe& f, const QString& numero, bool& ecrit, QString& raison)
{
    // The return value and this flag say different things: true with `ecrit` false means that the
    // account existed and only creations were asked for; false means a failure described in
    // `raison`.
    ecrit = false;
    server::ClsCompte& c = d->c;
    Requetes& q = d->q;
    const bool miseAJour = m_miseAJour;
    const double tauxDefaut = m_tauxDefaut;
    const bool existe = c.Existe(numero);
    if (!existe || miseAJour) {
        // Only a missing account is initialised for creation. An existing one is changed as
        // `Existe` has just loaded it.
        if (!existe && !c.Init(numero, server::ModeCreation)) {
            raison = QStringLiteral("compte %1 impossible à créer.").arg(numero);
            return false;
        }
        QString nom = f.nom;
        // The empty name is handled first because the other branch reads the first character,
        // which must exist.
        if (nom.isEmpty())
            nom = QStringLiteral("Compte à définir");
        else
            nom[0] = nom.at(0).toUpper();
        c.setNom(nom);
        const QString racine = numero.left(4);
        // A 44571 account without a rate in the file takes the default one, while 44567 accounts
        // are left out although they begin with 4456. Other accounts keep the rate they have.
        if ((racine == QLatin1String("4456") || racine == QLatin1String("4457"))
            && !numero.startsWith(QLatin1String("44567")))
            c.setTva(f.tva == 0 ? tauxDefaut : f.tva);
        const std::pair<server::ClsCompte::Tiers, const QString*> tiers[] = {
            { server::ClsCompte::Adresse, &f.adresse }, { server::ClsCompte::Suite, &f.suite },
            { server::ClsCompte::CodeP, &f.codePostal }, { server::ClsCompte::Ville, &f.ville },
            { server::ClsCompte::Identifiant, &f.identifiant }, { server::ClsCompte::Civilite, &f.civilite },
            { server::ClsCompte::Interlocuteur, &f.interlocuteur }, { server::ClsCompte::Tel, &f.telephone },
            { server::ClsCompte::Fax, &f.fax }, { server::ClsCompte::Pays, &f.pays }
        };
        // All ten fields are set even when the file leaves them empty, so an update replaces the
        // old address details instead of merging with them.
        for (const auto& [champ, valeur] : tiers)
            c.setTiers(champ, *valeur);
        if (!c.Ecrit()) {
            raison = QStringLiteral("compte %1 non écrit (%2).").arg(numero, c.VErreur());
            return false;
        }
        // The file's options, switched on as it asks: analytic only on a class 6
        // or 7 account, lettering never on a 51 one; an option on stays on.
        const bool permises[5] = { numero.startsWith(u'6') || numero.startsWith(u'7'), true, true,
            !numero.startsWith(QLatin1String("51")), true };
        // Position `i` means the same option here, in `permises` and in `f.options`; the three
        // must change together.
        const server::ClsCompte::Option options[5] = { server::ClsCompte::CAna, server::ClsCompte::CEch,
            server::ClsCompte::CEnc, server::ClsCompte::CLet, server::ClsCompte::CCum };
        // Done after `Ecrit`, because the UPDATE needs the account's row to exist. An account 512
        // asking for lettering is skipped by `permises`, while its other permitted options are
        // set.
        for (int i = 0; i < 5; ++i)
            if (f.options[i] && permises[i])
                q.execute(QStringLiteral("PARAMETERS [p0] Text(255); UPDATE PlanCP SET %1 = True WHERE "
                                         "Compte = [p0]")
                              .arg(server::ClsCompte::champOption(options[i])),
                    { numero });
        ecrit = true;
    }
    return true;
}

ImportFixe::Issue ImportFixe::Traitement(const QString& chemin)
{
    Comptes = Ecritures = Rejets = 0;
    m_raison.clear();
    const DispositionFixe d = DispositionDuNom(QFileInfo(win::cheminLinux(chemin)).fileName());
    // Account files have their own entry point, `TraitementPlan`, and a name that matches no
    // layout cannot be read at all.
    if (d == DispositionFixe::Aucune || d == DispositionFixe::Plan) {
        m_raison = QStringLiteral("Fichier %1 : ce n'est pas un fichier d'écritures.").arg(chemin);
        return Issue::Echec;
    }
    Issue issue = Issue::Echec;
    // Declared outside the `try` because the object is still needed after the transaction, for the
    // due dates.
    std::unique_ptr<Passe> p;
    try {
        p = std::make_unique<Passe>(*this, d, chemin);
        // The user has already been told about the missing journal, so no reason is set.
        if (!p->journal()) return Issue::Abandon;
    } catch (const vb::Erreur& e) {
        m_raison = QStringLiteral("Fichier %1 : %2").arg(chemin, e.description());
        return Issue::Echec;
    }
    issue = ImportEnTransaction(
        chemin, m_raison,
        [&p, this] {
            const Issue i = p->lignes();
            // Copied only on failure. If an exception leaves `lignes`, the wrapper writes its own
            // text to `m_raison` instead.
            if (i == Issue::Echec) m_raison = p->raison();
            return i;
        },
        [&p] {
            p->retablitNumero();
            return true;
        });
    if (issue != Issue::Integre && issue != Issue::Arrete) {
        // Nothing was kept, so the counts of created accounts and entries go back to zero; the
        // number of rejected lines remains as information.
        Comptes = Ecritures = 0;
        return issue;
    }
    // The commit is done, so an error here can no longer change the result and must not reach the
    // caller as a failed import.
    try {
        p->echeances();
    } catch (const std::exception&) {
        // The vouchers stand; the financial module told its own error.
    }
    return issue;
}

ImportFixe::Issue ImportFixe::TraitementPlan(const QString& chemin)
{
    Comptes = Ecritures = Rejets = 0;
    m_raison.clear();
    const int reponse = DemandeModePlan();
    // Any answer other than the two creation modes ends here, before the file is opened or a
    // transaction begun.
    if (reponse != 2 && reponse != 3) return Issue::Abandon;
    const bool miseAJour = reponse == 2;
    LecteurFixe lecteur;
    if (!lecteur.ouvre(win::cheminLinux(chemin), LongueurMaxFixe(DispositionFixe::Plan), m_raison))
        return Issue::Echec;
    const int longueur = LongueurFixe(DispositionFixe::Plan);
    const qint64 total = std::max<qint64>(1, lecteur.taille() / (longueur + 2));

    const Issue fin = ImportEnTransaction(chemin, m_raison, [&] {
        Issue issue = Issue::Integre;
        EcrivainComptes comptes(miseAJour);
        QString texte;
        while (issue == Issue::Integre && lecteur.suivante(texte)) {
            // An account line must have its full length, with none of the five-character tolerance
            // given to entry lines.
            if (texte.size() < longueur) {
                const QString message = QStringLiteral("La ligne ") + QString::number(lecteur.numero())
                    + QStringLiteral(" n'a pas une longueur correcte.");
                // The message box is used while at most two lines have been rejected, later ones
                // going to the status bar, so a file of the wrong shape does not open a box per
                // line. Invalid account numbers count towards this limit too.
                if (Rejets <= 2)
                    core::MsgBoite(message, kNatureRejet);
                else
                    core::AfficheStatut(message);
                ++Rejets;
            } else {
                const CompteFixe f = LitCompteFixe(texte);
                // A copy is checked and then used as the number; `f.compte` keeps the file's text
                // for the message.
                QString numero = f.compte;
                if (!core::ControleNumeroCompte(numero)) {
                    core::MsgBoite(
                        QStringLiteral("!#Ce Compte : ") + f.compte + QStringLiteral("n'est pas valide"),
                        QStringLiteral("Erreur Compte"));
                    ++Rejets;
                } else {
                    bool ecrit = false;
                    if (!comptes.ecrit(f, numero, ecrit, m_raison)) {
                        // The reason given by `ecrit` is wrapped with the file and line, which the
                        // writer does not know.
                        m_raison = QStringLiteral("Fichier %1, ligne %2 : %3")
                                       .arg(chemin)
                                       .arg(lecteur.numero())
                                       .arg(m_raison);
                        issue = Issue::Echec;
                        break;
                    }
                    // In creation-only mode an account that exists already is neither counted here
                    // nor treated as a rejection.
                    if (ecrit) ++Comptes;
                }
            }
            if (Progression) Progression(lecteur.numero(), total);
        }
        // A read error also ends the loop, so it is looked for here; otherwise the accounts read
        // before it would be committed as a complete file.
        if (issue == Issue::Integre && !lecteur.erreur().isEmpty()) {
            m_raison = lecteur.erreur();
            issue = Issue::Echec;
        }
        return issue;
    });
    // Any result but `Integre` means a rollback here, so no account is reported as written.
    if (fin != Issue::Integre) Comptes = 0;
    return fin;
}

} // namespace exchange
