/*
 * Writes, deletes and letters the entries of the open company, keeping the header, journal and
 * account totals and the analytic and financial rows in step with them. The public writers check
 * the journal and date, take the update task if the data folder asks for it, wrap the recordsets
 * in Tables, open a workstation transaction and hand the work to ecritEntete or ecritLigne;
 * deletions go through supprimeLigneCourante. Amounts are gathered in a Cumuls and written before
 * the commit, unless a run holds the totals. Deletions in the financial module and calls to the
 * entry windows wait until the commit has succeeded.
 */
#include "entry/ecrituresmaj.h"
#include "core/montantsigne.h"
#include "core/processus.h"

#include "company/preferences.h"
#include "company/reservations.h"
#include "company/taches.h"
#include "core/devises.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/formats.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/supplements.h"
#include "core/valeurs.h"
#include "entry/cumuls.h"
#include "entry/financier.h"
#include "entry/reference.h"
#include "entry/valeurs.h"
#include "entry/voisinsecritures.h"
#include "platform/dao/compteur.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "platform/win/chemins.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "server/comptage.h"
#include "server/piecedeclaree.h"
#include "session/acces.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace entry {

namespace {

    const QString kEntetes = QStringLiteral("EcrEnt");
    const QString kLignes = QStringLiteral("Ecritures");
    const QString kIndexPiece = QStringLiteral("Piece");
    const QString kIndexNumero = QStringLiteral("Numero");
    const QString kIndexPieceLigne = QStringLiteral("PieceLigne");
    const QString kTitreEcritures = QStringLiteral("Ecritures");
    const QString kOuiNon = QStringLiteral("&Oui;+-&Non");
    // The Jet error for a duplicate value in a unique index. inserePiece takes it as a number used
    // meanwhile and tries the next; other errors go on to the caller.
    constexpr int kErreurDoublon = 3022;
    constexpr int kEssaisNumero = 1000;

    // The recordsets a writer works on: the caller's, put back on their rows at the end, or its
    // own, closed at the end.
    class Tables
    {
    public:
        Tables(dao::Recordset* entetes, dao::Recordset* lignes)
        {
            prends(m_ent, entetes, kEntetes, m_propreEnt, m_signetEnt, m_indexEnt);
            prends(m_lig, lignes, kLignes, m_propreLig, m_signetLig, m_indexLig);
        }
        // The writer's own tables a run keeps open (CumulsDifferes::table), used as they stand.
        struct Tenues
        {
        };
        // The private recordsets stay Nothing and the saved texts empty, so the destructor neither
        // closes nor moves these tables: they belong to the run.
        explicit Tables(Tenues)
            : m_ent(CumulsDifferes::table(kEntetes))
            , m_lig(CumulsDifferes::table(kLignes))
        {
        }
        ~Tables()
        {
            rends(m_ent, m_propreEnt, m_signetEnt, m_indexEnt);
            rends(m_lig, m_propreLig, m_signetLig, m_indexLig);
        }
        Tables(const Tables&) = delete;
        Tables& operator=(const Tables&) = delete;
        dao::Recordset& ent() { return *m_ent; }
        dao::Recordset& lig() { return *m_lig; }
        // The supplementary fields of Ecritures, looked up once per write.
        const QList<int>& supplements()
        {
            // Looked up on first demand and kept for the life of the object, so the lines of one
            // voucher share one lookup. The separate flag is needed because a company without
            // supplementary fields gives an empty list, which would otherwise look like one not
            // read yet.
            if (!m_supplementsLus) {
                m_supplements = core::ListeChampsSupplement(*m_lig);
                m_supplementsLus = true;
            }
            return m_supplements;
        }

    private:
        static void prends(dao::Recordset*& rs, dao::Recordset* donne, const QString& table,
            dao::Recordset& propre, QString& signet, QString& index)
        {
            if (donne && !donne->isNothing()) {
                rs = donne;
                signet = SignetTexte(*donne);
                index = donne->Index();
                return;
            }
            propre = core::OuvreRecordsetTable(core::base().DbDossier, table, dao::dbOpenTable);
            rs = &propre;
        }
        static void rends(
            dao::Recordset* rs, dao::Recordset& propre, const QString& signet, const QString& index)
        {
            try {
                if (!propre.isNothing()) {
                    core::FermeRecordset(propre);
                    return;
                }
                // The index comes first: in DAO, choosing another index moves the current row, so
                // a bookmark set before it would be lost.
                if (!index.isEmpty() && rs->Index() != index) rs->setIndex(index);
                if (!signet.isEmpty()) rs->setBookmark(QByteArray::fromHex(signet.toLatin1()));
            } catch (const vb::Erreur&) {
                // The row of the caller was deleted meanwhile: the recordset stays where it is.
            }
        }
        dao::Recordset* m_ent = nullptr;
        dao::Recordset* m_lig = nullptr;
        dao::Recordset m_propreEnt, m_propreLig;
        QString m_signetEnt, m_signetLig, m_indexEnt, m_indexLig;
        QList<int> m_supplements;
        bool m_supplementsLus = false;
    };

    // Whether the data folder's INI file says [RESEAU] TACHES=O; read again only when the file
    // changed, since every write asks it.
    bool tachesActives()
    {
        struct Lu
        {
            QString chemin;
            QDateTime date;
            qint64 taille = -1;
            bool actives = false;
        };
        static Lu lu;
        static QString fichier, chemin;
        if (fichier != core::programme().FichierIni) {
            fichier = core::programme().FichierIni;
            chemin = win::cheminLinux(core::NomIniTxt(fichier));
        }
        const QFileInfo f(chemin);
        const QDateTime date = f.exists() ? f.lastModified() : QDateTime();
        const qint64 taille = f.exists() ? f.size() : -1;
        // A missing file is remembered with no date and a size of -1, so its later creation counts
        // as a change like any other. The answer is kept with the path, date and size that
        // produced it, and all of them are updated together after each reading.
        if (chemin != lu.chemin || date != lu.date || taille != lu.taille) {
            lu.actives = core::LitIni(QStringLiteral("RESEAU"), QStringLiteral("TACHES")).trimmed().toUpper()
                == QStringLiteral("O");
            lu.chemin = chemin;
            lu.date = date;
            lu.taille = taille;
        }
        return lu.actives;
    }

    // The update-of-entries task while the data folder says [RESEAU] TACHES=O.
    class TacheMaj
    {
    public:
        explicit TacheMaj(int tache)
            : m_tache(tache)
        {
            // Without the setting nothing is taken and libre() stays true, so the writers go on
            // without waiting. With it, libre() is true only if the task was obtained, and only
            // then does the destructor give it back. The writers declare this object before the
            // tables and the transaction, so the task is released after both have ended.
            if (!tachesActives()) return;
            m_prise = AttenteMajEcritures(tache, true);
            m_libre = m_prise;
        }
        ~TacheMaj()
        {
            if (m_prise) AttenteMajEcritures(m_tache, false);
        }
        TacheMaj(const TacheMaj&) = delete;
        TacheMaj& operator=(const TacheMaj&) = delete;
        bool libre() const { return m_libre; }

    private:
        int m_tache;
        bool m_prise = false;
        bool m_libre = true;
    };

    int entier(const vb::Variant& v, int defaut = 0)
    {
        if (v.isNull() || v.isEmpty()) return defaut;
        if (v.isString() && v.texteBrut().trimmed().isEmpty()) return defaut;
        return static_cast<int>(vb::CLng(v));
    }

    vb::Currency fois(vb::Currency m, int facteur)
    {
        return vb::Currency::fromRaw(m.raw() * facteur);
    }

    // A text field: Empty or Null written as an empty text.
    vb::Variant texteChamp(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty() ? vb::Variant(QString()) : v;
    }

    bool memeDate(const vb::Variant& a, const vb::Variant& b)
    {
        const bool va = core::EstVide(a), vb2 = core::EstVide(b);
        // Two missing dates are the same, and one missing date is a difference. Given dates are
        // compared by their full serial, so the same day at 00:00 and at 10:30 counts as two
        // dates.
        if (va || vb2) return va == vb2;
        return vb::CDate(a).serie == vb::CDate(b).serie;
    }

    vb::Variant maintenant()
    {
        return vb::Variant(vb::Now());
    }

    // The record against its journal: the journal exists and the date is open for entry in it
    // (within the open fiscal years, after the journal's last closed month).
    struct Passages
    {
        // How many PassageCloture objects are alive. Above zero the closed-month checks are
        // lifted; a count rather than a flag lets the objects nest, the checks coming back only
        // when the last one is gone.
        int nombre = 0;
    };
    Passages& passages()
    {
        return core::processus().etat<Passages>();
    }

    bool controleJournal(const vb::Variant& journal, const vb::Variant& date)
    {
        // The checks run from the journal to the date, and the first failure is told and ends the
        // method, so the user sees one message at a time. RefusCloture tests the closed month
        // again inside the transaction, but the bounds of the open fiscal years are tested only
        // here.
        const QString code = core::TexteOuVide(journal);
        if (code.isEmpty()) {
            core::MsgBoite(
                QStringLiteral("!#Le journal de l'écriture n'est pas renseigné."), kTitreEcritures);
            return false;
        }
        bool existe = true;
        vb::Variant cloture;
        // A journal the run holds is taken as existing, so only its closing date is read from it.
        // Otherwise one query answers both questions, no row meaning no such journal.
        if (const CumulsDifferes::Journal* tenu = CumulsDifferes::journal(code)) {
            cloture = tenu->moisClos;
        } else {
            dao::Recordset rs = core::base().DbDossier.OpenRecordset(
                QStringLiteral("SELECT DernMoisClot FROM Journaux WHERE Code = ") + jetsql::sqlTexte(code),
                dao::dbOpenSnapshot);
            existe = !rs.Eof();
            if (existe) cloture = rs(QStringLiteral("DernMoisClot")).Value();
            rs.Close();
        }
        if (!existe) {
            core::MsgBoite(QStringLiteral("!#Le journal '") + code + QStringLiteral("' n'existe pas."),
                QStringLiteral("Journaux"));
            return false;
        }
        const vb::Variant jour = core::DateSiecle(date);
        if (core::EstVide(jour)) {
            core::MsgBoite(QStringLiteral("!#La date de l'écriture n'est pas renseignée."), kTitreEcritures);
            return false;
        }
        const core::DossierOuvert& d = core::dossier();
        const double j = std::floor(vb::CDate(jour).serie);
        // Dates are compared as whole days. With the journal closed to 31/01, an entry of 31/01 at
        // 15:00 is refused and one of 01/02 passes; without a closing date only the year bounds
        // count. A live PassageCloture lifts the closing test but not the bounds, and a company
        // without bounds accepts no date.
        const bool ouverte = !core::EstVide(d.DateDebutExercices) && !core::EstVide(d.DateFinExercices)
            && j >= vb::CDate(d.DateDebutExercices).serie && j <= vb::CDate(d.DateFinExercices).serie
            && (core::EstVide(cloture) || passages().nombre > 0 || j > std::floor(vb::CDate(cloture).serie));
        if (!ouverte) {
            core::MsgBoite(QStringLiteral("!#La date du ") + vb::Format(jour, QStringLiteral("dd/mm/yy"))
                    + QStringLiteral(" n'est pas ouverte à la saisie dans le journal ") + code
                    + QLatin1Char('.'),
                kTitreEcritures);
            return false;
        }
        return true;
    }

    // The message of a refused write, told under "Ecritures"; true when nothing refused it.
    bool accepte(const QString& refus)
    {
        if (refus.isEmpty()) return true;
        core::MsgBoite(refus, kTitreEcritures);
        return false;
    }

    QString cleTache(int tache)
    {
        return QString::number(tache);
    }

    // ------------------------------------------------------------ numbering

    void ecritChampsEntete(dao::Recordset& rs, const EntetePiece& e)
    {
        // Fills a row already put in edit or AddNew mode; the caller validates it. Debit and
        // Credit are written as the record holds them, not added to, so a caller that changed the
        // stored totals must read them back into the record first, as EcritPiece does.
        // DateCreation is left to the callers, which set it on insertion only.
        rs(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(e.Piece));
        rs(QStringLiteral("Journal")) = texteChamp(e.Journal);
        rs(QStringLiteral("Date")) = core::EstVide(e.Date) ? vb::Variant(vb::Null) : core::DateSiecle(e.Date);
        rs(QStringLiteral("Devise")) = texteChamp(e.Devise);
        rs(QStringLiteral("Etat")) = vb::Variant(static_cast<short>(entier(e.Etat, EtatBrouillard)));
        rs(QStringLiteral("Edit")) = vb::Variant(static_cast<short>(entier(e.Edit, 0)));
        rs(QStringLiteral("Note")) = texteChamp(e.Note);
        rs(QStringLiteral("Debit")) = vb::Variant(MontantSaisi(e.Debit));
        rs(QStringLiteral("Credit")) = vb::Variant(MontantSaisi(e.Credit));
        rs(QStringLiteral("LibPiece")) = texteChamp(e.LibPiece).isString()
            ? vb::Variant(core::TexteOuVide(e.LibPiece).left(60))
            : vb::Variant(QString());
        rs(QStringLiteral("FlReport"))
            = vb::Variant(core::EstVide(e.FlReport) ? false : vb::CBool(e.FlReport));
        rs(QStringLiteral("OrigineCreation")) = texteChamp(e.OrigineCreation);
        rs(QStringLiteral("SessionCreation")) = texteChamp(e.SessionCreation);
        rs(QStringLiteral("DateValid")) = core::EstVide(e.DateValid) ? vb::Variant(vb::Null) : e.DateValid;
        rs(QStringLiteral("IdentDGI")) = vb::Variant(entier(e.IdentDGI));
        rs(QStringLiteral("OrigineLogiciel")) = texteChamp(e.OrigineLogiciel);
        rs(QStringLiteral("OrigineDossier")) = texteChamp(e.OrigineDossier);
        rs(QStringLiteral("OrigineTypePiece")) = texteChamp(e.OrigineTypePiece);
        rs(QStringLiteral("OrigineIdentDGI")) = vb::Variant(entier(e.OrigineIdentDGI));
        rs(QStringLiteral("Origineinfo")) = texteChamp(e.Origineinfo);
        rs(QStringLiteral("DeclarationTVA")) = texteChamp(e.DeclarationTVA);
        rs(QStringLiteral("DateDerModif")) = maintenant();
    }

    // Whether another workstation holds the number as a voucher being edited or deleted.
    bool numeroReserveAilleurs(long piece)
    {
        // Builds the "option=number" keys under which a workstation registers a voucher it edits
        // or deletes, and asks for a conflict with either. An empty answer means that nobody else
        // holds the number.
        const QString n = QString::number(piece);
        return !session::TacheEnConflit({ QString::number(OptionPieceEditee) + QLatin1Char('=') + n,
                                          QString::number(OptionPieceSupprimee) + QLatin1Char('=') + n })
                    .isEmpty();
    }

    // Inside the workstation-wide transaction: takes the next free number, held by nobody, and
    // inserts the header row under it. The primary key refuses a number that a writer outside
    // the bracket inserted meanwhile: the next one is taken. False, after `message`, when no
    // number is left.
    bool inserePiece(EntetePiece& e, dao::Recordset& ent, const QString& message, bool reservation = false)
    {
        // The first candidate is one above the highest number, taken from the run's memory if it
        // has one, else from the last row of the Piece index; an empty table gives 1. With 41 as
        // the highest, 42 is tried, then 43 if 42 turns out to be taken. A reservation looks at
        // the table even during a run.
        long piece = 1;
        if (const std::optional<long> derniere = CumulsDifferes::dernierePiece(); derniere && !reservation) {
            piece = *derniere + 1;
        } else {
            ent.setIndex(kIndexPiece);
            if (!(ent.Bof() && ent.Eof())) {
                ent.MoveLast();
                if (!ent.Eof()) piece = entier(ent(QStringLiteral("Piece")).Value()) + 1;
            }
        }
        for (int essai = 0; essai < kEssaisNumero && piece > 0; ++essai, ++piece) {
            // A number reserved elsewhere is passed over without trying to insert it; each one
            // skipped uses up a try.
            if (reservation && numeroReserveAilleurs(piece)) continue;
            e.Piece = piece;
            ent.AddNew();
            ecritChampsEntete(ent, e);
            ent(QStringLiteral("DateCreation")) = maintenant();
            ent(QStringLiteral("Edit")) = vb::Variant(static_cast<short>(0));
            try {
                ent.Update();
                return true;
            } catch (const vb::Erreur& err) {
                // The pending row must be dropped before the next AddNew, and the record must not
                // keep a number that was not written. Only a duplicate leads to another try.
                ent.CancelUpdate();
                e.Piece = 0;
                if (err.numero() != kErreurDoublon) throw;
            }
        }
        e.Piece = 0;
        core::MsgBoite(message, kTitreEcritures);
        return false;
    }

    // ------------------------------------------------------------ totals

    // Adds the gathered changes of the headers' Debit and Credit to their rows.
    void appliquePieces(Cumuls& cumuls, dao::Recordset& ent)
    {
        // Adds to the amounts now stored instead of replacing them. The gathered values are raw
        // integers: a stored debit of 100 with a change of -20 becomes 80. A voucher whose changes
        // cancel out is not written at all, and a header that no longer exists is passed over.
        // Emptying the list at the end keeps a second call from adding the same changes twice.
        for (auto it = cumuls.pieces().cbegin(); it != cumuls.pieces().cend(); ++it) {
            if (it.value().debit == 0 && it.value().credit == 0) continue;
            ent.setIndex(kIndexPiece);
            ent.Seek(QStringLiteral("="), static_cast<int>(it.key()));
            if (ent.NoMatch()) continue;
            core::EditeEnregistrementSimple(ent);
            ent(QStringLiteral("Debit")) = vb::Variant(vb::Currency::fromRaw(
                MontantSaisi(ent(QStringLiteral("Debit")).Value()).raw() + it.value().debit));
            ent(QStringLiteral("Credit")) = vb::Variant(vb::Currency::fromRaw(
                MontantSaisi(ent(QStringLiteral("Credit")).Value()).raw() + it.value().credit));
            ent(QStringLiteral("DateDerModif")) = maintenant();
            core::ValideEnregistrement(ent);
        }
        cumuls.videPieces();
    }

    // ------------------------------------------------------------ references

    // Whether another voucher of the journal carries the reference (the lines by reference).
    bool referencePrise(dao::Recordset& lig, const QString& journal, const QString& reference, long piece)
    {
        // Seeks the first line at or after the reference and walks the equal ones, ignoring case.
        // Lines of the voucher itself do not count, since several lines of one voucher may share a
        // reference. The search changes the index and the current row of lig, so it must come
        // before a row is opened for writing.
        lig.setIndex(QStringLiteral("ReferenceCompte"));
        lig.Seek(QStringLiteral(">="), reference);
        if (lig.NoMatch()) return false;
        while (!lig.Eof()
            && core::TexteOuVide(lig(QStringLiteral("Reference")).Value())
                    .compare(reference, Qt::CaseInsensitive)
                == 0) {
            if (core::TexteOuVide(lig(QStringLiteral("Journal")).Value())
                        .compare(journal, Qt::CaseInsensitive)
                    == 0
                && entier(lig(QStringLiteral("Piece")).Value()) != piece)
                return true;
            lig.MoveNext();
        }
        return false;
    }

    // Whether a journal's NumAuto numbers its vouchers ("A" or "S").
    bool estNumerotationAuto(const QString& mode)
    {
        return mode.compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0
            || mode.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
    }

    // The first line of a voucher of a journal numbered "A" or "S" confirms the reference the
    // window proposed: taken meanwhile by another voucher, the next one after the journal's last
    // reference is given instead.
    void confirmeReference(dao::Recordset& lig, LigneEcriture& l)
    {
        // Nothing changes while the reference is free or the journal does not number its vouchers.
        // Otherwise the search starts from the later of two references, the one proposed and the
        // journal's last one, and ReferenceSuivante advances it until one is free. If there is no
        // next reference, or the tries run out, the line keeps the reference it came with.
        const QString reference = core::TexteOuVide(l.Reference);
        const QString journal = core::TexteOuVide(l.Journal);
        if (reference.isEmpty() || journal.isEmpty()) return;
        // A run that knows the journal numbers nothing: no need to seek the reference.
        if (const CumulsDifferes::Journal* tenu = CumulsDifferes::journal(journal);
            tenu && !estNumerotationAuto(tenu->numerotation))
            return;
        if (!referencePrise(lig, journal, reference, l.Piece)) return;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT NumAuto, NumPiece FROM Journaux WHERE Code = ")
                + jetsql::sqlTexte(journal),
            dao::dbOpenSnapshot);
        const QString mode
            = rs.Eof() ? QString() : core::TexteOuVide(rs(QStringLiteral("NumAuto")).Value()).trimmed();
        QString candidate = rs.Eof() ? QString() : core::TexteOuVide(rs(QStringLiteral("NumPiece")).Value());
        rs.Close();
        // A run holding the totals has not written the journal's last reference yet.
        if (const std::optional<QString> tenue = CumulsDifferes::referenceJournal(journal))
            candidate = *tenue;
        if (!estNumerotationAuto(mode)) return;
        if (ReferenceApres(reference, candidate)) candidate = reference;
        for (int essai = 0; essai < kEssaisNumero; ++essai) {
            candidate = ReferenceSuivante(candidate);
            if (candidate.isEmpty()) return;
            if (!referencePrise(lig, journal, candidate, l.Piece)) {
                l.Reference = candidate;
                return;
            }
        }
    }

    // ------------------------------------------------------------ the line writer

    struct AncienneLigne
    {
        // False for a line being added; the other fields then hold their defaults and stand for no
        // stored value. ecritLigne sets it as soon as the row is found and fills in the rest
        // later.
        bool existe = false;
        QString journal, compte, reference, libelle;
        vb::Variant date;
        vb::Currency montant; // Signe x Montant
        int sens = 1;
        int signe = 1;
        bool flAna = false;
        int flEch = 0;
    };

    // What the lines of one bracket share. ecritLigne both reads and changes it: it sets
    // nouvellePiece when it creates the header itself, and ligneEcrite once a line of a new
    // voucher is in. One context must therefore serve all the lines of a voucher, and no other
    // voucher.
    struct ContexteLigne
    {
        Cumuls* cumuls = nullptr; // the totals are gathered there instead of written
        bool nouvellePiece = false; // the voucher was created in this bracket
        bool ligneEcrite = false; // a line of that new voucher was written since
        bool sansCumulCompte = false;
        // The journal and date whose closing the bracket checked already for the new voucher.
        std::optional<std::pair<QString, vb::Variant>> clotureVue;
    };

    AncienneLigne litAncienne(const dao::Recordset& rs)
    {
        AncienneLigne a;
        a.existe = true;
        a.journal = core::TexteOuVide(rs(QStringLiteral("Journal")).Value());
        a.compte = core::TexteOuVide(rs(QStringLiteral("Compte")).Value());
        a.reference = core::TexteOuVide(rs(QStringLiteral("Reference")).Value());
        a.libelle = core::TexteOuVide(rs(QStringLiteral("LibManu")).Value());
        a.date = rs(QStringLiteral("Date")).Value();
        a.sens = entier(rs(QStringLiteral("Sens")).Value(), 1);
        a.signe = entier(rs(QStringLiteral("Signe")).Value(), 1);
        // Signe is folded into the amount, so a row stored as 100 with Signe -1 and one stored as
        // -100 with Signe 1 carry the same amount in the totals.
        a.montant = fois(MontantSaisi(rs(QStringLiteral("Montant")).Value()), a.signe);
        a.flAna = core::ValNum(rs(QStringLiteral("FlAna")).Value()) != 0;
        a.flEch = entier(rs(QStringLiteral("FlEch")).Value());
        return a;
    }

    // Numero is not written, as the table's counter gives it, and neither are the creation and
    // modification dates, which ecritLigne sets itself. Missing texts become "", the missing dates
    // Null, and a missing Sens or Signe becomes 1. The row must already be in edit or AddNew mode.
    void ecritChampsLigne(dao::Recordset& rs, const LigneEcriture& l)
    {
        rs(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(l.Piece));
        rs(QStringLiteral("Ligne")) = texteChamp(l.Ligne);
        rs(QStringLiteral("Journal")) = texteChamp(l.Journal);
        rs(QStringLiteral("Date")) = core::EstVide(l.Date) ? vb::Variant(vb::Null) : core::DateSiecle(l.Date);
        rs(QStringLiteral("Compte")) = texteChamp(l.Compte);
        rs(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(entier(l.Sens, 1)));
        rs(QStringLiteral("Montant")) = vb::Variant(MontantSaisi(l.Montant));
        rs(QStringLiteral("Signe")) = vb::Variant(static_cast<short>(entier(l.Signe, 1)));
        rs(QStringLiteral("LibManu")) = texteChamp(l.LibManu);
        rs(QStringLiteral("Reference")) = texteChamp(l.Reference);
        rs(QStringLiteral("FlReport")) = vb::Variant(static_cast<short>(entier(l.FlReport)));
        rs(QStringLiteral("FlEch")) = vb::Variant(static_cast<short>(entier(l.FlEch)));
        rs(QStringLiteral("FlEnc")) = vb::Variant(core::ValNum(l.FlEnc) != 0);
        rs(QStringLiteral("FlAna")) = vb::Variant(core::ValNum(l.FlAna) != 0);
        rs(QStringLiteral("FlGenere")) = vb::Variant(core::ValNum(l.FlGenere) != 0);
        rs(QStringLiteral("CarRap")) = texteChamp(l.CarRap);
        rs(QStringLiteral("DateRap")) = core::EstVide(l.DateRap) ? vb::Variant(vb::Null) : l.DateRap;
        rs(QStringLiteral("TypeRap")) = texteChamp(l.TypeRap);
        rs(QStringLiteral("CarLett")) = texteChamp(l.CarLett);
        rs(QStringLiteral("DateLett")) = core::EstVide(l.DateLett) ? vb::Variant(vb::Null) : l.DateLett;
        rs(QStringLiteral("TypeLett")) = texteChamp(l.TypeLett);
        rs(QStringLiteral("TxTVA")) = vb::Variant(core::ValNum(l.TxTVA));
        rs(QStringLiteral("NivRelance")) = vb::Variant(static_cast<short>(entier(l.NivRelance)));
        rs(QStringLiteral("devMontant")) = vb::Variant(MontantSaisi(l.devMontant));
        rs(QStringLiteral("Qte")) = vb::Variant(core::ValNum(l.Qte));
        rs(QStringLiteral("Unite")) = texteChamp(l.Unite);
        rs(QStringLiteral("Commentaire")) = texteChamp(l.Commentaire);
    }

    // The record's supplementary values; the fields are looked up only when one is given.
    template <typename Liste> void ecritSupplements(dao::Recordset& rs, const LigneEcriture& l, Liste&& liste)
    {
        if (std::all_of(l.Supplements.cbegin(), l.Supplements.cend(),
                [](const vb::Variant& v) { return v.isEmpty(); }))
            return;
        const QList<int>& supplements = liste();
        for (int i = 0; i < supplements.size() && i < NombreSupplements; ++i) {
            // Empty means that the record says nothing about the field, which keeps its stored
            // value; Null is a value and is written. Places follow the order used by
            // LitLigneEcriture, so what was read at place 2 goes back to the same field.
            if (l.Supplements[i].isEmpty()) continue;
            try {
                rs(supplements[i]) = l.Supplements[i];
            } catch (const vb::Erreur&) {
                // A value the field cannot take leaves the field as it was.
            }
        }
    }

    QString deviseDePiece(dao::Recordset& ent, long piece)
    {
        ent.setIndex(kIndexPiece);
        ent.Seek(QStringLiteral("="), static_cast<int>(piece));
        if (ent.NoMatch()) return core::dossier().MonnaieDossier;
        const QString d = core::TexteOuVide(ent(QStringLiteral("Devise")).Value());
        return d.isEmpty() ? core::dossier().MonnaieDossier : d;
    }

    QString texteMontant(vb::Currency m)
    {
        return vb::Format(vb::Variant(m), core::formatsMontant().FormatMontant);
    }

    // The line's analytic rows follow it; an account that no longer keeps analytic accounts
    // loses them.
    void suitAnalytique(
        dao::Recordset& lig, LigneEcriture& l, const AncienneLigne& a, const QString& devise, bool message)
    {
        // The old flag counts as well as the new one: a line whose flag was just removed may still
        // have analytic rows. The account decides next: if it keeps no analytic accounts the rows
        // are deleted and the flag is cleared, otherwise each row takes over the line's date,
        // journal, account, reference, label and side.
        const bool ventilee = core::ValNum(l.FlAna) != 0 || a.flAna;
        if (!ventilee || l.Numero == 0) return;
        server::ClsCompte c;
        c.SetMessage(false);
        const bool analytique
            = c.Init(core::TexteOuVide(l.Compte), server::ModeLecture) && c.option(server::ClsCompte::CAna);
        const QString numero = QString::number(l.Numero);
        if (!analytique) {
            core::ExecuteSQL(QStringLiteral("DELETE * FROM EcrAna WHERE EcrAna.NumEcr = ") + numero);
            if (core::ValNum(l.FlAna) != 0) {
                l.FlAna = false;
                lig.setIndex(kIndexNumero);
                lig.Seek(QStringLiteral("="), static_cast<int>(l.Numero));
                if (!lig.NoMatch()) {
                    core::EditeEnregistrementSimple(lig);
                    lig(QStringLiteral("FlAna")) = vb::Variant(false);
                    core::ValideEnregistrement(lig);
                }
            }
            return;
        }
        const vb::Currency nouveau = fois(MontantSaisi(l.Montant), entier(l.Signe, 1));
        const bool montantChange = a.existe && nouveau != a.montant;
        dao::Recordset ana = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT * FROM EcrAna WHERE NumEcr = ") + numero + QStringLiteral(" ORDER BY Lig"),
            dao::dbOpenDynaset);
        const int decimales = core::dossier().NbDecimalesDossier;
        const double ancienTotal = a.montant.toDouble();
        while (!ana.Eof()) {
            core::EditeEnregistrementSimple(ana);
            ana(QStringLiteral("Date")) = core::DateSiecle(l.Date);
            ana(QStringLiteral("Journal")) = texteChamp(l.Journal);
            ana(QStringLiteral("Compte")) = texteChamp(l.Compte);
            ana(QStringLiteral("Reference")) = texteChamp(l.Reference);
            ana(QStringLiteral("LibManu")) = texteChamp(l.LibManu);
            ana(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(entier(l.Sens, 1)));
            // Each row keeps its share of the line. If the line goes from 200 to 300, a row of 50
            // has a share of 0.25 and becomes 75. A former total of 0 gives no share to compute,
            // so the row's amount stays as it is.
            if (montantChange && ancienTotal != 0) {
                const double part = core::ValNum(ana(QStringLiteral("Montant")).Value()) / ancienTotal;
                ana(QStringLiteral("Montant")) = vb::Variant(
                    vb::Currency::fromDouble(core::Arrondi(part * nouveau.toDouble(), decimales)));
            }
            core::ValideEnregistrement(ana);
            ana.MoveNext();
        }
        ana.Close();
        if (montantChange && message)
            core::MsgBoite(QStringLiteral("!#La répartition analytique de l'écriture référence ")
                    + core::TexteOuVide(l.Reference)
                    + QStringLiteral("@a été mise à jour en fonction du nouveau montant de ")
                    + texteMontant(nouveau) + QLatin1Char(' ') + core::LibelleDevise(devise)
                    + QLatin1Char('.'),
                QStringLiteral("Analytique"));
    }

    int sensSigne(const LigneEcriture& l)
    {
        // Gives the side on which the line really weighs: a credit typed as -50 has Sens -1, Signe
        // 1 and a negative amount, and so comes out as 1, like a debit. An amount of 0 counts as
        // positive.
        const vb::Currency m = MontantSaisi(l.Montant);
        const int signe = m.raw() < 0 ? -1 : 1;
        return entier(l.Sens, 1) * entier(l.Signe, 1) * signe;
    }

    // The due dates (or the credit note's payment) of the line in the financial module follow its
    // date, reference and label; `devise` is given when the currency changed.
    void suitFinancier(const LigneEcriture& l, bool dateChange, bool referenceChange, bool libelleChange,
        const QString& devise = QString())
    {
        ModuleFinancier& m = moduleFinancier();
        if (entier(l.FlEch) == 0 || !m.Lie()) return;
        if (!dateChange && !referenceChange && !libelleChange && devise.isEmpty()) return;
        const QString genre = GenreTiers(core::TexteOuVide(l.Compte));
        const vb::Variant date = core::DateSiecle(l.Date);
        // Gives the later of the two dates, so that a due date does not fall before the entry. For
        // an entry moved to 15/03, a due date of 10/03 or a missing one becomes 15/03, and one of
        // 30/03 stays.
        const auto plusTot = [&](const vb::Variant& echeance) {
            return core::EstVide(echeance) || vb::CDate(echeance).serie < vb::CDate(date).serie ? date
                                                                                                : echeance;
        };
        // A credit note has one payment in the module, any other line a list of due dates. The
        // account's kind and the side found by sensSigne decide which of the two is brought up to
        // date.
        if (EstAvoir(genre, sensSigne(l))) {
            std::optional<ReglementFinancier> r = m.Reglement(genre, l.Numero);
            if (!r) return;
            if (dateChange) {
                r->dateR = date;
                r->dateA = date;
                r->dateE = plusTot(r->dateE);
            }
            if (!devise.isEmpty()) r->codeDev = devise;
            if (referenceChange) r->refDoc = core::TexteOuVide(l.Reference);
            if (libelleChange) r->libelle = core::TexteOuVide(l.LibManu);
            m.EcritReglement(*r);
            return;
        }
        for (EcheanceFinanciere e : m.Echeances(genre, l.Numero)) {
            if (dateChange) {
                e.dateP = date;
                e.dateE = plusTot(e.dateE);
            }
            if (!devise.isEmpty()) e.codeDev = devise;
            if (referenceChange) e.refDoc = core::TexteOuVide(l.Reference);
            if (libelleChange) e.libelle = core::TexteOuVide(l.LibManu);
            if (!m.EcritEcheance(e)) break;
        }
    }

    // What a VAT declaration locks, for the line about to be written (`lig` on its stored row when
    // `a.existe`): a line added to a declared voucher, or moved out of one, or one whose account,
    // amount, side or date changes. The message, or "".
    QString refusDeclaration(const LigneEcriture& l, const AncienneLigne& a, dao::Recordset& lig, const ContexteLigne& ctx)
    {
        // At this point the caller has filled only a.existe, so the stored values are read here
        // from lig, which must still be on that row. A line added to a voucher created in this
        // bracket has no declaration to respect. A line that changes voucher is checked against
        // both, the one it leaves and the one it enters. A change of label or reference alone is
        // not refused.
        if (ctx.nouvellePiece && !a.existe) return {};
        if (!a.existe) return server::RefusPieceDeclaree(l.Piece);
        const long piece = entier(lig(QStringLiteral("Piece")).Value());
        const AncienneLigne avant = litAncienne(lig);
        if (piece != l.Piece) {
            const QString refus = server::RefusPieceDeclaree(piece);
            return refus.isEmpty() ? server::RefusPieceDeclaree(l.Piece) : refus;
        }
        const bool change = avant.compte != core::TexteOuVide(l.Compte) || !memeDate(avant.date, l.Date)
            || avant.montant != fois(MontantSaisi(l.Montant), entier(l.Signe, 1))
            || avant.sens != entier(l.Sens, 1) || avant.signe != entier(l.Signe, 1);
        return change ? server::RefusPieceDeclaree(piece) : QString();
    }

    // Inside the caller's bracket: writes the row and gathers its totals. False when nothing
    // could be written (told to the user).
    bool ecritLigne(LigneEcriture& l, Tables& t, const OptionsLigne& options, ContexteLigne& ctx)
    {
        // The order matters: closed month, voucher number, line code, search for a stored row, VAT
        // lock, then the row itself, and last what hangs on it. Header, journal and account totals
        // are only gathered here, so the caller must still write them or hand them on. On false
        // the record may already hold a new voucher number, code or reference, which the callers
        // take back.
        dao::Recordset& lig = t.lig();
        dao::Recordset& ent = t.ent();
        const bool clotureVue = ctx.nouvellePiece && ctx.clotureVue
            && ctx.clotureVue->first == core::TexteOuVide(l.Journal)
            && memeDate(ctx.clotureVue->second, l.Date);
        // A voucher created in this bracket passes 0 as its number, so that RefusCloture does not
        // read back a header that was only just inserted.
        if (!clotureVue
            && !accepte(RefusCloture(core::TexteOuVide(l.Journal), l.Date, ctx.nouvellePiece ? 0 : l.Piece)))
            return false;
        // A line without a voucher creates one from its own journal and date. The header starts
        // with totals of 0 and receives the line's amount through the gathered totals, unless
        // options.sansTotauxPiece leaves them out.
        if (l.Piece == 0) {
            EntetePiece e;
            InitEntetePiece(e);
            e.Journal = l.Journal;
            e.Date = l.Date;
            if (!inserePiece(e, ent, QStringLiteral("Aucune pièce n'est disponible (ligne_maj)")))
                return false;
            l.Piece = e.Piece;
            ctx.nouvellePiece = true;
        }
        if (core::TexteOuVide(l.Ligne).trimmed().isEmpty()) {
            // A new voucher has no stored line to look for, so its line takes "000" at once.
            // EcritPiece, which writes several lines, gives the codes itself before calling.
            const QString code = ctx.nouvellePiece ? QStringLiteral("000") : LigneSuivante(l.Piece, lig);
            if (code.isEmpty()) {
                core::MsgBoite(QStringLiteral("Aucune lignee n'est disponible (ligne_maj)"), kTitreEcritures);
                return false;
            }
            l.Ligne = code;
        }
        AncienneLigne a;
        if (l.Numero != 0) {
            lig.setIndex(kIndexNumero);
            lig.Seek(QStringLiteral("="), static_cast<int>(l.Numero));
            a.existe = !lig.NoMatch();
        }
        // A number that finds nothing does not settle the matter: in an existing voucher the pair
        // of voucher and code is tried next. A code already in use thus leads to that row being
        // rewritten, not to a second line under the same code.
        if (!a.existe && !ctx.nouvellePiece) {
            lig.setIndex(kIndexPieceLigne);
            lig.Seek(QStringLiteral("="), static_cast<int>(l.Piece), core::TexteOuVide(l.Ligne));
            a.existe = !lig.NoMatch();
        }
        if (!accepte(refusDeclaration(l, a, lig, ctx))) return false;
        if (a.existe) {
            // The old values are read while the row is still unchanged; the totals, the analytic
            // shares and the due dates are worked out from the difference. The old journal and
            // date are checked too, so a line cannot be moved out of a closed month into an open
            // one.
            a = litAncienne(lig);
            if (!accepte(RefusCloture(a.journal, a.date))) return false;
            if (core::EditeEnregistrement(lig) != core::StatutOk) return false;
        } else {
            // Only the voucher's first line confirms the reference.
            const bool premiere = ctx.nouvellePiece ? !ctx.ligneEcrite : !PieceALignes(l.Piece, lig);
            if (premiere) confirmeReference(lig, l);
            // A voucher inserted in this bracket holds the database's write lock already: its lines
            // need no transaction level nor lock wait of their own.
            if (ctx.nouvellePiece)
                lig.AddNew();
            else
                core::AjouteEnregistrement(lig);
            lig(QStringLiteral("DateCreation")) = maintenant();
        }
        ecritChampsLigne(lig, l);
        ecritSupplements(lig, l, [&t]() -> const QList<int>& { return t.supplements(); });
        const vb::Currency nouveau = fois(MontantSaisi(l.Montant), entier(l.Signe, 1));
        const int sens = entier(l.Sens, 1);
        const bool dateChange = a.existe && !memeDate(a.date, l.Date);
        const bool referenceChange = a.existe && a.reference != core::TexteOuVide(l.Reference);
        const bool libelleChange = a.existe && a.libelle != core::TexteOuVide(l.LibManu);
        // These fields decide whether DateDerModif moves and whether the header's Edit is reset. A
        // change confined to others, such as Qte, Unite or Commentaire, is written but leaves both
        // alone.
        const bool modifie = !a.existe || a.journal != core::TexteOuVide(l.Journal)
            || a.compte != core::TexteOuVide(l.Compte) || dateChange || nouveau != a.montant || a.sens != sens
            || a.signe != entier(l.Signe, 1) || referenceChange || a.flAna != (core::ValNum(l.FlAna) != 0)
            || a.flEch != entier(l.FlEch) || libelleChange;
        if (modifie) lig(QStringLiteral("DateDerModif")) = maintenant();
        // Matches the bare AddNew above: a row opened without a transaction level of its own is
        // ended by a bare Update, any other by the helper that goes with the one that opened it.
        if (ctx.nouvellePiece && !a.existe) {
            lig.Update();
            ctx.ligneEcrite = true;
        } else if (core::ValideEnregistrement(lig) != core::StatutOk)
            return false;
        if (!a.existe && ctx.nouvellePiece) {
            // Nothing below needs the added line as the current row: its number is enough.
            l.Numero = static_cast<long>(dao::CompteurAjoute(lig));
        } else if (!a.existe) {
            // After an Update that ends an AddNew, DAO stays on the row that was current before;
            // LastModified leads to the added one, from which the counter's value is read.
            lig.setBookmark(lig.LastModified());
            l.Numero = vb::CLng(lig(QStringLiteral("Numero")).Value());
        }
        if (!ctx.nouvellePiece) MajEditPiece(l.Piece, &ent, modifie);
        Cumuls& c = *ctx.cumuls;
        if (!options.sansTotauxPiece) {
            // The old amount is taken off its old side and the new one put on its new side. A
            // debit of 100 turned into a credit of 80 gives -100 on Debit and 80 on Credit.
            if (a.existe) c.piece(l.Piece, a.sens, fois(a.montant, -1));
            c.piece(l.Piece, sens, nouveau);
        }
        const int exercice = IndiceExercice(core::DateSiecle(l.Date));
        // The totals are kept by fiscal year, so a line moved from one year to the other must
        // leave the first under its old index. An added line has no old date and uses the new
        // index for both, with an old amount of 0.
        const int ancienExercice = a.existe ? IndiceExercice(a.date) : exercice;
        c.ligne(core::TexteOuVide(l.Journal), a.journal, core::TexteOuVide(l.Compte), a.compte, nouveau,
            a.existe ? a.montant : vb::Currency(), sens, a.existe ? a.sens : sens, exercice, ancienExercice,
            !options.sansCumulJournal, !ctx.sansCumulCompte);
        if (!options.sansCumulJournal && !a.existe)
            c.reference(core::TexteOuVide(l.Journal), core::TexteOuVide(l.Reference));
        if (a.existe || core::ValNum(l.FlAna) != 0)
            suitAnalytique(lig, l, a,
                ctx.nouvellePiece ? core::dossier().MonnaieDossier : deviseDePiece(ent, l.Piece),
                !options.sansMessageAnalytique);
        if (!options.sansFinancier && a.existe) suitFinancier(l, dateChange, referenceChange, libelleChange);
        return true;
    }

    // Writes what the bracket gathered.
    bool appliqueCumuls(Cumuls& cumuls, Tables& t)
    {
        appliquePieces(cumuls, t.ent());
        return cumuls.ecritJournauxComptes();
    }

    // ------------------------------------------------------------ deletion

    struct LigneASupprimer
    {
        // A copy of what the deletion still needs once the row is gone or the recordset has moved:
        // the amounts to take back, the keys of the links and the words for the questions.
        long numero = 0;
        long piece = 0;
        QString reference, compte, journal, carLett;
        vb::Variant date;
        bool lettree = false, pointee = false, ana = false;
        int flEch = 0;
        vb::Currency montant;
        int sens = 1;
        bool liens() const { return lettree || pointee || ana || flEch != 0; }
    };

    LigneASupprimer litASupprimer(const dao::Recordset& rs)
    {
        LigneASupprimer s;
        s.numero = vb::CLng(rs(QStringLiteral("Numero")).Value());
        s.piece = entier(rs(QStringLiteral("Piece")).Value());
        s.reference = core::TexteOuVide(rs(QStringLiteral("Reference")).Value());
        s.compte = core::TexteOuVide(rs(QStringLiteral("Compte")).Value());
        s.journal = core::TexteOuVide(rs(QStringLiteral("Journal")).Value());
        s.carLett = core::TexteOuVide(rs(QStringLiteral("CarLett")).Value());
        s.date = rs(QStringLiteral("Date")).Value();
        s.lettree = !s.carLett.trimmed().isEmpty();
        s.pointee = !core::TexteOuVide(rs(QStringLiteral("CarRap")).Value()).trimmed().isEmpty();
        s.ana = core::ValNum(rs(QStringLiteral("FlAna")).Value()) != 0;
        s.flEch = entier(rs(QStringLiteral("FlEch")).Value());
        s.sens = entier(rs(QStringLiteral("Sens")).Value(), 1);
        s.montant = fois(MontantSaisi(rs(QStringLiteral("Montant")).Value()),
            entier(rs(QStringLiteral("Signe")).Value(), 1));
        return s;
    }

    QString questionLigne(const LigneASupprimer& s)
    {
        QString q = QStringLiteral("!#L'écriture référence '") + s.reference
            + QStringLiteral("' de la pièce '") + QString::number(s.piece)
            + QStringLiteral("' va être supprimée.");
        QString liens;
        if (s.lettree) liens += QStringLiteral("son lettrage, ");
        if (s.pointee) liens += QStringLiteral("son pointage bancaire, ");
        if (s.flEch != 0)
            liens += EstAvoir(GenreTiers(s.compte), s.sens * (s.montant.raw() < 0 ? -1 : 1))
                ? QStringLiteral("son avoir, ")
                : QStringLiteral("son échéancier, ");
        if (s.ana) liens += QStringLiteral("son analytique, ");
        // Each link ends with a comma and a space, and the last pair is cut off: a lettered line
        // with analytic rows reads "son lettrage, son analytique."
        if (!liens.isEmpty())
            q += QStringLiteral("@ainsi que ") + liens.left(liens.size() - 2) + QLatin1Char('.');
        return q + QStringLiteral("@Confirmez-vous votre choix ? ");
    }

    QString questionLigneDePiece(const LigneASupprimer& s)
    {
        QString q = QStringLiteral("?#L'annulation de l'écriture ") + s.reference
            + QStringLiteral(", contenant@ le compte ") + s.compte + QStringLiteral(", du ")
            + vb::Format(s.date, QStringLiteral("dd/mm/yy")) + QStringLiteral("@entraine la suppression ");
        if (s.lettree) q += QStringLiteral("de son lettrage,@");
        if (s.flEch != 0) q += QStringLiteral("de son échéancier,@");
        if (s.ana) q += QStringLiteral("de sa répartition analytique,@");
        if (s.pointee) q += QStringLiteral(" de son pointage bancaire,@");
        return q + QStringLiteral("@Confirmez-vous la suppression ?");
    }

    // The module's deletions still owed for lines the books no longer hold: one row per line, written
    // in the books' transaction with the deletion, gone once the module has deleted.
    const QString kEnAttente = QStringLiteral("FinancierEnAttente");

    QString conditionEnAttente(const QString& genre, long numero)
    {
        return QStringLiteral(" WHERE Genre = ") + jetsql::sqlTexte(genre) + QStringLiteral(" AND NumEcr = ")
            + QString::number(numero);
    }

    // The module's deletion of a line's due dates (or of a credit note's payment), then its row.
    bool supprimeDansLeModule(const QString& genre, long numero, bool avoir)
    {
        // The pending row goes only after the module has said yes; a refusal leaves it in place,
        // and RejoueSuppressionsFinancieres tries again later.
        const bool ok = avoir ? moduleFinancier().SupprimeReglement(genre, numero)
                              : moduleFinancier().SupprimeEcheances(genre, numero);
        if (ok) core::ExecuteSQL(QStringLiteral("DELETE * FROM ") + kEnAttente + conditionEnAttente(genre, numero));
        return ok;
    }

    // The due dates (or the credit note's payment) of deleted lines in the financial module. The
    // module keeps its own file, outside the books' transaction: inside it the module is only asked
    // whether they may go, and each line owed is written down (FinancierEnAttente); they go once the
    // books are committed. A deletion stopped before the commit (a refusal, a failure, the
    // program's end) leaves the books and the module as they were; one stopped after it leaves the
    // list, which the next opening plays (RejoueSuppressionsFinancieres).
    class SuppressionsFinancieres
    {
    public:
        // False when the module refuses (its reason told).
        bool ajoute(const LigneASupprimer& s)
        {
            if (s.flEch == 0 || !moduleFinancier().Lie()) return true;
            const QString genre = GenreTiers(s.compte);
            const bool avoir = EstAvoir(genre, s.sens * (s.montant.raw() < 0 ? -1 : 1));
            const bool ok = avoir ? moduleFinancier().ReglementModifiable(genre, s.numero)
                                  : moduleFinancier().EcheancesModifiables(genre, s.numero);
            if (!ok) return refus();
            // The table is created by the first deletion that needs it, so a company may well be
            // without it; the replay tests for it as well.
            if (!core::TableExiste(kEnAttente))
                core::ExecuteSQL(QStringLiteral("CREATE TABLE ") + kEnAttente
                    + QStringLiteral(" (Genre TEXT(5), NumEcr LONG, Avoir BIT)"));
            core::ExecuteSQL(QStringLiteral("INSERT INTO ") + kEnAttente + QStringLiteral(" (Genre, NumEcr, Avoir) VALUES (")
                + jetsql::sqlTexte(genre) + QStringLiteral(", ") + QString::number(s.numero)
                + (avoir ? QStringLiteral(", True)") : QStringLiteral(", False)")));
            m_lignes.push_back({ genre, s.numero, avoir });
            return true;
        }
        // After the commit.
        void applique()
        {
            // One failure does not stop the others: its pending row stays for the replay and the
            // loop goes on. Clearing the list keeps a second call from asking the module again.
            for (const Ligne& l : m_lignes)
                if (!supprimeDansLeModule(l.genre, l.numero, l.avoir)) refus();
            m_lignes.clear();
        }

    private:
        static bool refus()
        {
            const QString raison = moduleFinancier().Meserreur();
            if (!raison.isEmpty()) core::MsgBoite(QStringLiteral("!#") + raison, QStringLiteral("Financier"));
            return false;
        }
        struct Ligne
        {
            QString genre;
            long numero = 0;
            bool avoir = false;
        };
        std::vector<Ligne> m_lignes;
    };

    // Inside the caller's bracket, the line current in `lig`: its links, the row, its totals; the
    // module's part waits in `financier` for the commit.
    bool supprimeLigneCourante(dao::Recordset& lig, const LigneASupprimer& s, Cumuls& cumuls, bool editPiece,
        dao::Recordset* ent, SuppressionsFinancieres& financier)
    {
        // Links first, the row last: the lettering is undone while the line still exists, and a
        // refusal by the module or by the VAT step comes before the row is gone. What was already
        // done in the books is undone with the caller's transaction, which must not be validated
        // after a false.
        if (s.lettree) servicesEcritures().DelettreCode(s.carLett, s.compte);
        if (!financier.ajoute(s)) return false;
        if (s.ana)
            core::ExecuteSQL(
                QStringLiteral("DELETE * FROM EcrAna WHERE EcrAna.NumEcr = ") + QString::number(s.numero));
        if (!servicesEcritures().SupprimeTvaEncaissement(s.numero, true)) return false;
        // The steps above may have moved lig, so the row is found again by its number instead of
        // being taken as current.
        lig.setIndex(kIndexNumero);
        lig.Seek(QStringLiteral("="), static_cast<int>(s.numero));
        if (lig.NoMatch()) return false;
        if (core::SupprimeEnregistrement(lig) != core::StatutOk) return false;
        if (editPiece) MajEditPiece(s.piece, ent, true);
        cumuls.piece(s.piece, s.sens, fois(s.montant, -1));
        const int exercice = IndiceExercice(s.date);
        // No new journal, account or amount is given, only the old side, which takes the amount
        // off the year in which it was counted.
        cumuls.ligne(
            QString(), s.journal, QString(), s.compte, {}, s.montant, s.sens, s.sens, exercice, exercice);
        return true;
    }

    bool chercheLigne(dao::Recordset& lig, long piece, const QString& ligne, long numero)
    {
        if (numero != 0) {
            lig.setIndex(kIndexNumero);
            lig.Seek(QStringLiteral("="), static_cast<int>(numero));
        } else {
            lig.setIndex(kIndexPieceLigne);
            lig.Seek(QStringLiteral("="), static_cast<int>(piece), ligne);
        }
        return !lig.NoMatch();
    }

    struct FenetresOuvertes
    {
        // The pointers are borrowed: a window must take itself off the list with
        // desinscritFenetreEcritures before it is destroyed, or PieceCourante would call a dead
        // object.
        QList<FenetreEcritures*> liste;
    };
    QList<FenetreEcritures*>& fenetres()
    {
        return core::processus().etat<FenetresOuvertes>().liste;
    }

} // namespace

// ================================================================ closed months

PassageCloture::PassageCloture()
{
    // From here until the destructor RefusCloture refuses nothing, which covers validated vouchers
    // as well as closed months. Keep the object in the narrowest scope that needs it.
    ++passages().nombre;
}

PassageCloture::~PassageCloture()
{
    --passages().nombre;
}

QList<long> PiecesTenuesAilleurs()
{
    // Reads the task list, keeps the entries of the same company from other workstations, and
    // takes the number after "option=". Entries for other tasks, or whose text is not a number,
    // are passed over, and a voucher held twice is listed once.
    QList<long> tenues;
    company::RegistreTaches& r = company::registre();
    const QString moi = r.LettrePoste();
    const QString societe = r.partieSociete().trimmed();
    const QString edite = QString::number(OptionPieceEditee) + QLatin1Char('=');
    const QString supprime = QString::number(OptionPieceSupprimee) + QLatin1Char('=');
    for (const QString& entree : r.entrees()) {
        const company::TacheDecodee d = company::DecodeTache(entree);
        if (d.Lettre == moi || d.Societe.trimmed().compare(societe, Qt::CaseInsensitive) != 0) continue;
        QString valeur;
        if (d.Tache.startsWith(edite))
            valeur = d.Tache.mid(edite.size());
        else if (d.Tache.startsWith(supprime))
            valeur = d.Tache.mid(supprime.size());
        else
            continue;
        bool ok = false;
        const long piece = valeur.trimmed().toLong(&ok);
        if (ok && !tenues.contains(piece)) tenues << piece;
    }
    return tenues;
}

// Returns the message instead of showing it, leaving the caller to decide. Given a voucher number
// it first looks at the stored header: a validated voucher, or one lying in a closed month, is
// refused whatever the new journal and date are. The journal and date passed are judged last. An
// empty journal or date refuses nothing, which effacePiece uses to have the header judged alone.
QString RefusCloture(const QString& journal, const vb::Variant& date, long piece)
{
    if (passages().nombre > 0) return {};
    dao::Database& db = core::base().DbDossier;
    // A journal closed to 31/01 refuses 31/01 and accepts 01/02, whole days being compared. A
    // journal without a closing date, or one not found, refuses nothing; whether it exists is the
    // business of controleJournal.
    const auto ferme = [&db](const QString& code, const vb::Variant& jour) -> QString {
        if (code.isEmpty() || core::EstVide(jour)) return {};
        const vb::Variant d = core::DateSiecle(jour);
        if (core::EstVide(d)) return {};
        vb::Variant cloture;
        if (const CumulsDifferes::Journal* tenu = CumulsDifferes::journal(code)) {
            cloture = tenu->moisClos;
        } else {
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT DernMoisClot FROM Journaux WHERE Code = ") + jetsql::sqlTexte(code),
                dao::dbOpenSnapshot);
            if (!rs.Eof()) cloture = rs(QStringLiteral("DernMoisClot")).Value();
            rs.Close();
        }
        if (core::EstVide(cloture) || std::floor(vb::CDate(d).serie) > std::floor(vb::CDate(cloture).serie))
            return {};
        return QStringLiteral("!#Le journal ") + code + QStringLiteral(" est clôturé jusqu'au ")
            + vb::Format(cloture, QStringLiteral("dd/mm/yy")) + QStringLiteral(".@L'écriture du ")
            + vb::Format(d, QStringLiteral("dd/mm/yy")) + QStringLiteral(" ne peut y être enregistrée.");
    };
    if (piece > 0) {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Journal, [Date], Etat FROM EcrEnt WHERE Piece = ") + QString::number(piece),
            dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            const QString ancienJournal = core::TexteOuVide(rs(QStringLiteral("Journal")).Value());
            const vb::Variant ancienneDate = rs(QStringLiteral("Date")).Value();
            const int etat = entier(rs(QStringLiteral("Etat")).Value(), EtatBrouillard);
            rs.Close();
            if (etat == EtatValide)
                return QStringLiteral("!#La pièce ") + QString::number(piece)
                    + QStringLiteral(" est validée.@Une fois validées les écritures ne sont plus modifiables.");
            const QString refus = ferme(ancienJournal, ancienneDate);
            if (!refus.isEmpty()) return refus;
        } else {
            rs.Close();
        }
    }
    return ferme(journal, date);
}

// ================================================================ header

namespace {

    // Inside the caller's bracket.
    bool ecritEntete(EntetePiece& e, Tables& t, const OptionsEntete& options)
    {
        // Writes the header, then carries a change of date, journal or currency to the voucher's
        // lines and what depends on them. A record with Piece 0 is inserted under a new number and
        // has no lines to update; a numbered one is rewritten, or inserted under its own number if
        // the row is missing. The old values are kept before the write, since most comparisons
        // come after it.
        dao::Recordset& ent = t.ent();
        const QString monnaie = core::dossier().MonnaieDossier;
        bool existe = false;
        QString ancienJournal, ancienneDevise;
        vb::Variant ancienneDate;
        vb::Currency ancienDebit, ancienCredit;
        if (e.Piece == 0) {
            if (!inserePiece(
                    e, ent, QStringLiteral("Aucune pièce n'est disponible (entete_maj)"), options.reserve))
                return false;
            if (options.reserve)
                session::VerifAccesPosteContexte(
                    OptionPieceEditee, QString::number(e.Piece), { OptionPieceSupprimee });
        } else {
            ent.setIndex(kIndexPiece);
            ent.Seek(QStringLiteral("="), static_cast<int>(e.Piece));
            existe = !ent.NoMatch();
            if (existe) {
                ancienJournal = core::TexteOuVide(ent(QStringLiteral("Journal")).Value());
                ancienneDate = ent(QStringLiteral("Date")).Value();
                ancienDebit = MontantSaisi(ent(QStringLiteral("Debit")).Value());
                ancienCredit = MontantSaisi(ent(QStringLiteral("Credit")).Value());
                ancienneDevise = core::TexteOuVide(ent(QStringLiteral("Devise")).Value());
                // The mark is the VAT return's alone: a header written from a record read before
                // the marking keeps it; and its lines keep their dates and amounts.
                e.DeclarationTVA = ent(QStringLiteral("DeclarationTVA")).Value();
                const vb::Variant nouvelleDate = core::DateSiecle(e.Date);
                // True when the lines' dates or amounts would change. A blank currency stands for
                // the company's on both sides, so filling it in is no change here; in a journal of
                // type "T" the lines keep their own dates, so a new header date does not count. A
                // declared voucher refuses such a change but still accepts a new label or note.
                const bool lignesDeplacees
                    = (!memeDate(nouvelleDate, ancienneDate) && !core::EstVide(nouvelleDate)
                          && options.typeJournal.compare(QStringLiteral("T"), Qt::CaseInsensitive) != 0)
                    || (ancienneDevise.isEmpty() ? monnaie : ancienneDevise)
                            .compare(
                                core::TexteOuVide(e.Devise).isEmpty() ? monnaie : core::TexteOuVide(e.Devise),
                                Qt::CaseInsensitive)
                        != 0;
                if (lignesDeplacees && !accepte(server::RefusPieceDeclaree(e.Piece))) return false;
                if (core::EditeEnregistrement(ent) != core::StatutOk) return false;
            } else {
                core::AjouteEnregistrement(ent);
                ent(QStringLiteral("DateCreation")) = maintenant();
            }
            ecritChampsEntete(ent, e);
            if (core::ValideEnregistrement(ent) != core::StatutOk) return false;
        }
        const vb::Variant date = core::DateSiecle(e.Date);
        const QString journal = core::TexteOuVide(e.Journal);
        const QString devise = core::TexteOuVide(e.Devise).isEmpty() ? monnaie : core::TexteOuVide(e.Devise);
        const bool dateChange = !memeDate(date, ancienneDate);
        const bool journalChange = ancienJournal.compare(journal, Qt::CaseInsensitive) != 0;
        const bool deviseChange = ancienneDevise.compare(devise, Qt::CaseInsensitive) != 0;
        if (existe && (dateChange || journalChange || deviseChange)) {
            // The journal editions print a voucher moved to another journal, date or currency again.
            ent.Seek(QStringLiteral("="), static_cast<int>(e.Piece));
            // A second edit is needed because ecritChampsEntete has just written the record's own
            // Edit to the row. The record is set to 0 as well, so that a later write does not
            // bring the old value back.
            core::EditeEnregistrementSimple(ent);
            ent(QStringLiteral("Edit")) = vb::Variant(static_cast<short>(0));
            core::ValideEnregistrement(ent);
            e.Edit = 0;
        }
        Cumuls cumuls;
        if (options.cumulsJournal) {
            const int exercice = IndiceExercice(date);
            const int ancienExercice = existe ? IndiceExercice(ancienneDate) : exercice;
            // Unlike the changes gathered from the lines below, this one is written at once, from
            // the header's old and new amounts. A voucher without a stored header has no old
            // amounts and uses one year index for both.
            if (!MajCumulJournalPiece(journal, ancienJournal, MontantSaisi(e.Debit), ancienDebit,
                    MontantSaisi(e.Credit), ancienCredit, exercice, ancienExercice))
                return false;
        }
        if (existe && (dateChange || deviseChange || journalChange)) {
            dao::Recordset& lig = t.lig();
            // An emptied header date is not passed on, and the lines of a journal of type "T" keep
            // theirs.
            const bool dateDeplacee = dateChange && !core::EstVide(date)
                && options.typeJournal.compare(QStringLiteral("T"), Qt::CaseInsensitive) != 0;
            lig.setIndex(kIndexPieceLigne);
            lig.Seek(QStringLiteral(">="), static_cast<int>(e.Piece));
            QList<LigneEcriture> suivies;
            // Walks the voucher's lines in code order. The loop changes neither voucher nor code,
            // the keys of this index, so a rewritten row keeps its place and MoveNext leads to the
            // next line.
            while (!lig.NoMatch() && !lig.Eof() && entier(lig(QStringLiteral("Piece")).Value()) == e.Piece) {
                LigneEcriture l;
                LitLigneEcriture(lig, l);
                const vb::Variant ancienneDateLigne = l.Date;
                const vb::Currency ancienMontant = fois(MontantSaisi(l.Montant), entier(l.Signe, 1));
                if (core::EditeEnregistrement(lig) != core::StatutOk) return false;
                if (journalChange) lig(QStringLiteral("Journal")) = journal;
                if (dateDeplacee) {
                    l.Date = date;
                    lig(QStringLiteral("Date")) = date;
                    if (core::ValNum(l.FlAna) != 0)
                        core::ExecuteSQL(QStringLiteral("UPDATE EcrAna SET EcrAna.[Date] = ")
                            + jetsql::sqlDate(vb::CDate(date)) + QStringLiteral(" WHERE EcrAna.NumEcr = ")
                            + QString::number(l.Numero));
                }
                // The amounts follow the currency and the date. A currency that changed takes its
                // amount from the company amount, never from the former currency's amount.
                const double m = core::ValNum(l.Montant);
                const double dv = core::ValNum(l.devMontant);
                // In the company's currency the foreign amount is 0 and Montant stays. In an
                // unchanged foreign currency only a new date matters: a devMontant of 100 stays
                // 100 and Montant is converted again at that date. In a newly chosen foreign
                // currency Montant stays and devMontant is computed from it.
                if (devise.compare(monnaie, Qt::CaseInsensitive) == 0) {
                    lig(QStringLiteral("devMontant")) = vb::Variant(vb::Currency());
                } else if (!deviseChange) {
                    if (dateDeplacee)
                        lig(QStringLiteral("Montant"))
                            = vb::Variant(core::ConvertitMontant(dv, l.Date, devise, monnaie));
                } else {
                    lig(QStringLiteral("devMontant"))
                        = vb::Variant(core::ConvertitMontant(m, l.Date, monnaie, devise));
                }
                lig(QStringLiteral("DateDerModif")) = maintenant();
                if (core::ValideEnregistrement(lig) != core::StatutOk) return false;
                const vb::Currency nouveauMontant
                    = fois(MontantSaisi(lig(QStringLiteral("Montant")).Value()), entier(l.Signe, 1));
                const int sens = entier(l.Sens, 1);
                const int exercice = IndiceExercice(l.Date);
                const int ancienExercice = IndiceExercice(ancienneDateLigne);
                // The same account stands on both sides, so only a change of amount or of fiscal
                // year moves its totals. The journal is left out here: its share comes from the
                // header's amounts above and from the conversion difference below.
                cumuls.ligne(QString(), QString(), core::TexteOuVide(l.Compte), core::TexteOuVide(l.Compte),
                    nouveauMontant, ancienMontant, sens, sens, exercice, ancienExercice, false, true);
                if (nouveauMontant != ancienMontant) {
                    // Only the difference is gathered: a debit converted from 110 to 115 adds 5 to
                    // the header's Debit. The journal takes the same 5 when its totals are kept,
                    // because the header amounts used above were those before the conversion.
                    cumuls.piece(
                        e.Piece, sens, vb::Currency::fromRaw(nouveauMontant.raw() - ancienMontant.raw()));
                    if (options.cumulsJournal)
                        cumuls.journal(journal, exercice, sens,
                            vb::Currency::fromRaw(nouveauMontant.raw() - ancienMontant.raw()));
                }
                if (entier(l.FlEch) != 0) suivies << l;
                lig.MoveNext();
            }
            if (!appliqueCumuls(cumuls, t)) return false;
            for (const LigneEcriture& l : suivies)
                suitFinancier(l, dateDeplacee, false, false, deviseChange ? devise : QString());
            // The header's totals follow the converted amounts.
            ent.setIndex(kIndexPiece);
            // The row is sought again to read it as appliquePieces left it; otherwise the caller's
            // record would keep totals that no longer match the stored ones.
            ent.Seek(QStringLiteral("="), static_cast<int>(e.Piece));
            if (!ent.NoMatch()) {
                e.Debit = ent(QStringLiteral("Debit")).Value();
                e.Credit = ent(QStringLiteral("Credit")).Value();
            }
        }
        return true;
    }

} // namespace

bool EcritEntetePiece(
    EntetePiece& e, dao::Recordset* rsEntetes, dao::Recordset* rsLignes, const OptionsEntete& options)
{
    // The whole record is kept, since the write may change its number, Edit, VAT mark and totals;
    // a caller that gets false after the write has begun finds it as it was.
    const EntetePiece avant = e;
    try {
        if (!options.sansControle && !controleJournal(e.Journal, e.Date)) return false;
        TacheMaj tache(TacheEntete);
        if (!tache.libre()) return false;
        Tables t(rsEntetes, rsLignes);
        server::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        // The closed month is tested after the transaction has begun, next to the write it guards.
        // The three conditions must stay in this order: valide() commits, and it is reached only
        // when the other two have succeeded.
        if (accepte(RefusCloture(core::TexteOuVide(e.Journal), e.Date, e.Piece)) && ecritEntete(e, t, options)
            && transaction.valide())
            return true;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Ecritures (entete_maj)"));
    }
    e = avant;
    return false;
}

// ================================================================ line

bool EcritLigneEcriture(
    LigneEcriture& l, dao::Recordset* rsEntetes, dao::Recordset* rsLignes, const OptionsLigne& options)
{
    // A single line is a bracket of its own: task, check, tables, transaction, then ecritLigne
    // with a fresh context, the totals and the commit. A line with Piece 0 makes ecritLigne create
    // the voucher, and the record then carries the new number.
    try {
        TacheMaj tache(TacheLigne);
        if (!tache.libre()) return false;
        if (!options.sansControle && !controleJournal(l.Journal, l.Date)) return false;
        Tables t(rsEntetes, rsLignes);
        server::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        Cumuls cumuls;
        ContexteLigne ctx;
        ctx.cumuls = &cumuls;
        ctx.sansCumulCompte = options.sansCumulCompte;
        const LigneEcriture avant = l;
        if (!ecritLigne(l, t, options, ctx) || !appliqueCumuls(cumuls, t)) {
            // Number, voucher, code and reference may have been given before the refusal. Left in
            // place, they would point the next try at a voucher or row that was abandoned.
            l.Numero = avant.Numero;
            l.Piece = avant.Piece;
            l.Ligne = avant.Ligne;
            l.Reference = avant.Reference;
            return false;
        }
        if (!transaction.valide()) {
            l = avant;
            return false;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Ecritures (ligne_maj)"));
        return false;
    }
    // The transaction and the tables have ended with the try block, so the windows are told about
    // an entry that is already committed.
    if (!options.sansPieceCourante) PieceCourante(static_cast<int>(l.Piece), static_cast<int>(l.Numero));
    return true;
}

// ================================================================ voucher

bool EcritPiece(EntetePiece& e, QList<LigneEcriture>& lignes)
{
    // Writes header and lines in one bracket, so a voucher goes in whole or not at all. A new
    // voucher gets its header first, already totalled; an existing one has its lines written first
    // and its header last. During a run the journal and account totals of the lines are handed on
    // after the commit instead of being written here. A failure once writing has begun goes
    // through annule, which gives the caller back the header and the lines unchanged.
    const EntetePiece avantEntete = e;
    const QList<LigneEcriture> avantLignes = lignes;
    const auto annule = [&] {
        e = avantEntete;
        lignes = avantLignes;
        return false;
    };
    try {
        if (!controleJournal(e.Journal, e.Date)) return false;
        TacheMaj tache(TacheLigne);
        if (!tache.libre()) return false;
        // While a run holds the totals (an import), they are handed to it once the voucher is in,
        // and the tables stay open from voucher to voucher.
        const bool differes = CumulsDifferes::actifs();
        std::optional<Tables> tables;
        if (differes)
            tables.emplace(Tables::Tenues {});
        else
            tables.emplace(nullptr, nullptr);
        Tables& t = *tables;
        server::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        if (!accepte(RefusCloture(core::TexteOuVide(e.Journal), e.Date, e.Piece))) return annule();
        ContexteLigne ctx;
        Cumuls cumuls;
        ctx.cumuls = &cumuls;
        const bool nouvelle = e.Piece == 0;
        if (nouvelle) {
            // A new voucher's header is inserted with the totals of its lines, once for all.
            qint64 debit = 0, credit = 0;
            // Sums each side in raw integers, Signe included: debits of 100 and 20 with a credit
            // of 120 give 120 and 120. A Sens other than 1 counts as credit.
            for (const LigneEcriture& l : lignes)
                (entier(l.Sens, 1) == 1 ? debit : credit)
                    += fois(MontantSaisi(l.Montant), entier(l.Signe, 1)).raw();
            e.Debit = vb::Currency::fromRaw(debit);
            e.Credit = vb::Currency::fromRaw(credit);
            if (!inserePiece(e, t.ent(), QStringLiteral("Aucune pièce n'est disponible (Piece_maj)")))
                return annule();
            ctx.nouvellePiece = true;
            ctx.clotureVue.emplace(core::TexteOuVide(e.Journal), e.Date);
        }
        // The code for the next line that comes without one. It is found once and then advanced
        // with CodeSuivant, "000", "001", "002", so no line has to search for the highest again;
        // after "ZZZ" it is empty, and a further line needing a code makes the whole voucher fail.
        QString code = nouvelle ? QStringLiteral("000") : LigneSuivante(e.Piece, t.lig());
        OptionsLigne options;
        options.sansControle = true;
        options.sansPieceCourante = true;
        QString referenceDonnee, referenceConfirmee;
        for (LigneEcriture& l : lignes) {
            // Lines are tied to the header before anything else: they take its number in each
            // case, its journal and date only where they have none.
            l.Piece = e.Piece;
            if (core::EstVide(l.Journal)) l.Journal = e.Journal;
            if (core::EstVide(l.Date)) l.Date = e.Date;
            // A reference given again by the first line goes to every line that carried it.
            if (!referenceDonnee.isEmpty() && core::TexteOuVide(l.Reference) == referenceDonnee)
                l.Reference = referenceConfirmee;
            if (l.Numero == 0 && core::TexteOuVide(l.Ligne).trimmed().isEmpty()) {
                if (code.isEmpty()) {
                    core::MsgBoite(
                        QStringLiteral("Aucune lignee n'est disponible (ligne_maj)"), kTitreEcritures);
                    return annule();
                }
                l.Ligne = code;
                code = CodeSuivant(code);
            }
            const QString reference = core::TexteOuVide(l.Reference);
            if (!ecritLigne(l, t, options, ctx)) return annule();
            // ecritLigne may replace the first line's reference when another voucher took it. If
            // the lines came with 12 and the first was given 13, both are remembered, and later
            // lines carrying 12 receive 13 at the top of the loop. Only the first replacement is
            // remembered.
            if (referenceDonnee.isEmpty() && core::TexteOuVide(l.Reference) != reference) {
                referenceDonnee = reference;
                referenceConfirmee = core::TexteOuVide(l.Reference);
            }
        }
        if (!differes && !cumuls.ecritJournauxComptes()) return annule();
        if (nouvelle) {
            // The inserted header already carries the lines' amounts; applying the gathered ones
            // too would turn a debit of 100 into 200.
            cumuls.videPieces();
        } else {
            // The header takes the change of its lines' totals, then the record's other fields.
            appliquePieces(cumuls, t.ent());
            // The order matters: appliquePieces has just changed the stored Debit and Credit, and
            // ecritEntete writes the record's own values. Reading them back first keeps the new
            // totals from being overwritten by the old.
            t.ent().setIndex(kIndexPiece);
            t.ent().Seek(QStringLiteral("="), static_cast<int>(e.Piece));
            if (!t.ent().NoMatch()) {
                e.Debit = t.ent()(QStringLiteral("Debit")).Value();
                e.Credit = t.ent()(QStringLiteral("Credit")).Value();
            }
            OptionsEntete oe;
            oe.sansControle = true;
            if (!ecritEntete(e, t, oe)) return annule();
        }
        if (!transaction.valide()) return annule();
        if (differes) {
            // Only after the commit: a voucher that was refused must leave nothing in the totals
            // held by the run. The number of a new voucher is noted too, for the numbering of
            // those that follow.
            cumuls.verseAuxDifferes();
            if (nouvelle) CumulsDifferes::notePiece(e.Piece);
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Ecritures (Piece_maj)"));
        return annule();
    }
    PieceCourante(static_cast<int>(e.Piece));
    return true;
}

// ================================================================ deletion

namespace {

    // Deletes the line sought, after the question when `demander`.
    bool supprimeLigne(dao::Recordset& rsLignes, long piece, const QString& ligne, long numero, bool demander)
    {
        try {
            // The line is read and the question asked before the transaction begins, so no lock is
            // held while the user makes up his mind.
            if (!chercheLigne(rsLignes, piece, ligne, numero)) return false;
            const LigneASupprimer s = litASupprimer(rsLignes);
            if (demander
                && core::MsgBoite(questionLigne(s), QStringLiteral("Suppression de l'écriture"), kOuiNon)
                    != 1)
                return false;
            server::TransactionPoste transaction;
            if (!transaction.debutee()) return false;
            if (!accepte(RefusCloture(s.journal, s.date, s.piece))) return false;
            if (!accepte(server::RefusPieceDeclaree(s.piece))) return false;
            Cumuls cumuls;
            // The row is sought again inside the bracket, as it may have gone while the question
            // stood. Its number now identifies it, even if the caller gave a voucher and a code.
            if (!chercheLigne(rsLignes, 0, QString(), s.numero)) return false;
            Tables t(nullptr, &rsLignes);
            SuppressionsFinancieres financier;
            if (!supprimeLigneCourante(rsLignes, s, cumuls, true, &t.ent(), financier)) return false;
            if (!appliqueCumuls(cumuls, t)) return false;
            if (!transaction.valide()) return false;
            financier.applique();
            PieceCourante(static_cast<int>(s.piece), static_cast<int>(s.numero));
            return true;
        } catch (const vb::Erreur&) {
            core::GereErreur(QStringLiteral("Ecritures (SupprimeLigne)"));
            return false;
        }
    }

} // namespace

bool SupprimeLigne(dao::Recordset& rsLignes, long piece, const QString& ligne, long numero)
{
    return supprimeLigne(rsLignes, piece, ligne, numero, true);
}

bool SupprimeLigneSansQuestion(dao::Recordset& rsLignes, long numero)
{
    return supprimeLigne(rsLignes, 0, QString(), numero, false);
}

namespace {

    // Reads all the lines before any is deleted, since a deletion seeks through another index and
    // would break the walk.
    QList<LigneASupprimer> lignesASupprimer(dao::Recordset& lig, long piece)
    {
        QList<LigneASupprimer> lignes;
        lig.setIndex(kIndexPieceLigne);
        lig.Seek(QStringLiteral(">="), static_cast<int>(piece));
        while (!lig.NoMatch() && !lig.Eof() && entier(lig(QStringLiteral("Piece")).Value()) == piece) {
            lignes << litASupprimer(lig);
            lig.MoveNext();
        }
        return lignes;
    }

    // Deletes the voucher's lines (with what hangs on them) and its header, inside the caller's
    // transaction; the journal and account totals follow.
    bool effacePiece(long piece, const QList<LigneASupprimer>& lignes, dao::Recordset& ent, dao::Recordset& lig,
        SuppressionsFinancieres& financier)
    {
        // All these refusals come before the first deletion. The empty journal and date make
        // RefusCloture judge the stored header alone; each line is then judged by its own journal
        // and date, which may differ from the header's.
        if (!accepte(RefusCloture(QString(), vb::Variant(), piece))) return false;
        if (!accepte(server::RefusPieceDeclaree(piece))) return false;
        for (const LigneASupprimer& s : lignes)
            if (!accepte(RefusCloture(s.journal, s.date))) return false;
        Cumuls cumuls;
        for (const LigneASupprimer& s : lignes)
            if (!supprimeLigneCourante(lig, s, cumuls, false, &ent, financier)) return false;
        // The header is about to be deleted, so the amounts gathered for it are dropped; the
        // journal and account changes stay gathered.
        cumuls.videPieces();
        ent.setIndex(kIndexPiece);
        ent.Seek(QStringLiteral("="), static_cast<int>(piece));
        if (ent.NoMatch()) return false;
        // What the header still carries beyond its lines leaves the journal with it.
        const QString journal = core::TexteOuVide(ent(QStringLiteral("Journal")).Value());
        const int exercice = IndiceExercice(ent(QStringLiteral("Date")).Value());
        vb::Currency debit = MontantSaisi(ent(QStringLiteral("Debit")).Value());
        vb::Currency credit = MontantSaisi(ent(QStringLiteral("Credit")).Value());
        // Leaves in debit and credit what no line accounts for. With a header Debit of 150 and
        // debit lines of 100, 50 remains: the 100 was gathered against the journal with its lines,
        // and the 50 is added to that below. When header and lines agree the remainder is 0 and
        // changes nothing.
        for (const LigneASupprimer& s : lignes)
            (s.sens == 1 ? debit : credit)
                = vb::Currency::fromRaw((s.sens == 1 ? debit : credit).raw() - s.montant.raw());
        if (core::SupprimeEnregistrement(ent) != core::StatutOk) return false;
        cumuls.journal(journal, exercice, 1, fois(debit, -1));
        cumuls.journal(journal, exercice, -1, fois(credit, -1));
        return cumuls.ecritJournauxComptes();
    }

} // namespace

bool SupprimePiece(long piece, dao::Recordset* rsEntetes, dao::Recordset* rsLignes)
{
    // The questions are settled before the transaction: the voucher exists and is not declared,
    // the user accepts its deletion, then that of each line with links. effacePiece checks the
    // declaration again inside the bracket, as things may have changed while the questions stood.
    const QString titre = QStringLiteral("Suppression d'une pièce");
    const QString n = QString::number(piece);
    try {
        Tables t(rsEntetes, rsLignes);
        dao::Recordset& ent = t.ent();
        dao::Recordset& lig = t.lig();
        ent.setIndex(kIndexPiece);
        ent.Seek(QStringLiteral("="), static_cast<int>(piece));
        if (ent.NoMatch()) return false;
        const QString declaration = core::TexteOuVide(ent(QStringLiteral("DeclarationTVA")).Value());
        if (!declaration.trimmed().isEmpty()) {
            core::MsgBoite(QStringLiteral("!#La pièce ") + n
                    + QStringLiteral(" n'est pas supprimable car elle a été déclarée en TVA (Déclaration ")
                    + declaration + QStringLiteral(")."),
                titre);
            return false;
        }
        if (core::MsgBoite(QStringLiteral("!#La pièce ") + n
                    + QStringLiteral(" et toutes les écritures qui composent cette pièce@vont être "
                                     "supprimées.@Confirmez-vous votre choix ? "),
                titre, kOuiNon)
            != 1)
            return false;
        const QList<LigneASupprimer> lignes = lignesASupprimer(lig, piece);
        // Every question is asked before anything is deleted: a "Non" keeps the whole voucher.
        for (const LigneASupprimer& s : lignes) {
            if (!s.liens()) continue;
            if (core::MsgBoite(
                    questionLigneDePiece(s), QStringLiteral("Suppression de la pièce ") + n, kOuiNon)
                != 1)
                return false;
        }
        server::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        SuppressionsFinancieres financier;
        if (!effacePiece(piece, lignes, ent, lig, financier)) return false;
        if (!transaction.valide()) return false;
        financier.applique();
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Ecritures (SupprimePiece)"));
        return false;
    }
    PieceCourante(static_cast<int>(piece));
    return true;
}

int RejoueSuppressionsFinancieres()
{
    // Gives 0 when nothing is owed, when the module is not linked or when all has been played,
    // otherwise the number of deletions the module still refused, or -1 after an error. A refused
    // one stays in the table for another call.
    if (!moduleFinancier().Lie() || !core::TableExiste(kEnAttente)) return 0;
    int restantes = 0;
    try {
        struct Ligne
        {
            QString genre;
            long numero = 0;
            bool avoir = false;
        };
        // The whole list is read and its snapshot closed before the loop, which deletes from the
        // same table.
        QList<Ligne> lignes;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Genre, NumEcr, Avoir FROM ") + kEnAttente, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            lignes << Ligne { core::TexteOuVide(rs(QStringLiteral("Genre")).Value()),
                vb::CLng(rs(QStringLiteral("NumEcr")).Value()),
                vb::CBool(rs(QStringLiteral("Avoir")).Value()) };
            rs.MoveNext();
        }
        rs.Close();
        for (const Ligne& l : lignes) {
            // A line of that number in the books again is another line: its due dates are its own.
            const bool reprise = core::ValNum(core::ValeurRequete(
                                     QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Numero = ") + QString::number(l.numero)))
                != 0;
            if (reprise)
                core::ExecuteSQL(QStringLiteral("DELETE * FROM ") + kEnAttente + conditionEnAttente(l.genre, l.numero));
            else if (!supprimeDansLeModule(l.genre, l.numero, l.avoir))
                ++restantes;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Ecritures (RejoueSuppressionsFinancieres)"));
        return -1;
    }
    return restantes;
}

bool SupprimePiecesSansQuestion(const QList<long>& pieces)
{
    try {
        // One transaction covers the whole list, so a single refusal keeps all the vouchers. The
        // windows are told only afterwards, voucher by voucher.
        Tables t(nullptr, nullptr);
        server::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        SuppressionsFinancieres financier;
        for (long piece : pieces)
            if (!effacePiece(piece, lignesASupprimer(t.lig(), piece), t.ent(), t.lig(), financier)) return false;
        if (!transaction.valide()) return false;
        financier.applique();
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Ecritures (SupprimePiece)"));
        return false;
    }
    for (long piece : pieces) PieceCourante(static_cast<int>(piece));
    return true;
}

// ================================================================ totals

bool MajCumulJournalPiece(const QString& journal, const QString& ancienJournal, vb::Currency debit,
    vb::Currency ancienDebit, vb::Currency credit, vb::Currency ancienCredit, int exercice,
    int ancienExercice)
{
    // Unchanged journal, year and amounts need no write. Otherwise the old amounts leave the old
    // journal and year and the new ones enter theirs; for the same journal and year, a debit going
    // from 100 to 120 comes to 20 more. An empty journal name leaves out its half, so a voucher
    // with no former journal only adds.
    if (journal.compare(ancienJournal, Qt::CaseInsensitive) == 0 && exercice == ancienExercice
        && debit == ancienDebit && credit == ancienCredit)
        return true;
    try {
        Cumuls c;
        if (!ancienJournal.isEmpty()) {
            c.journal(ancienJournal, ancienExercice, 1, fois(ancienDebit, -1));
            c.journal(ancienJournal, ancienExercice, -1, fois(ancienCredit, -1));
        }
        if (!journal.isEmpty()) {
            c.journal(journal, exercice, 1, debit);
            c.journal(journal, exercice, -1, credit);
        }
        return c.ecritJournauxComptes();
    } catch (const vb::Erreur&) {
        return false;
    }
}

bool MajCumulJournalLigne(const QString& journal, const QString& ancienJournal, vb::Currency montant_,
    vb::Currency ancienMontant, int sens, int ancienSens, int exercice, int ancienExercice,
    const QString& ancienneReference, const QString& reference)
{
    try {
        Cumuls c;
        // The last two arguments choose which totals follow: the journals here, the accounts in
        // MajCumulCompte. The accounts are passed empty to match.
        c.ligne(journal, ancienJournal, QString(), QString(), montant_, ancienMontant, sens, ancienSens,
            exercice, ancienExercice, true, false);
        if (ancienneReference.isEmpty() && !reference.isEmpty() && !journal.isEmpty())
            c.reference(journal, reference);
        return c.ecritJournauxComptes();
    } catch (const vb::Erreur&) {
        return false;
    }
}

bool MajCumulCompte(const QString& compte, const QString& ancienCompte, vb::Currency montant_,
    vb::Currency ancienMontant, int sens, int ancienSens, int exercice, int ancienExercice)
{
    try {
        Cumuls c;
        c.ligne(QString(), QString(), compte, ancienCompte, montant_, ancienMontant, sens, ancienSens,
            exercice, ancienExercice, false, true);
        return c.ecritJournauxComptes();
    } catch (const vb::Erreur&) {
        return false;
    }
}

void MajTotauxPiece(long piece, vb::Currency ancienMontant, int ancienSens, vb::Currency montant_, int sens,
    dao::Recordset* rsEntetes)
{
    // Takes the old amount off its side, adds the new one to its own, and writes the header at
    // once. There is neither bracket nor catch here: an error goes to the caller, whose
    // transaction, if it has one, covers the write. An old amount of 0 counts a line that was
    // added, a new amount of 0 one that was removed.
    Tables t(rsEntetes, nullptr);
    Cumuls c;
    c.piece(piece, ancienSens, fois(ancienMontant, -1));
    c.piece(piece, sens, montant_);
    appliquePieces(c, t.ent());
}

void MajEditPiece(long piece, dao::Recordset* rsEntetes, bool modifie)
{
    if (!modifie) return;
    // Wrapping the caller's recordset in Tables puts its index and row back afterwards, so
    // ecritLigne can pass its own headers without losing their place.
    Tables t(rsEntetes, nullptr);
    dao::Recordset& ent = t.ent();
    ent.setIndex(kIndexPiece);
    ent.Seek(QStringLiteral("="), static_cast<int>(piece));
    // A header already at 0 is left alone, which spares a write for each further line of the same
    // voucher.
    if (ent.NoMatch() || entier(ent(QStringLiteral("Edit")).Value()) == 0) return;
    core::EditeEnregistrementSimple(ent);
    ent(QStringLiteral("Edit")) = vb::Variant(static_cast<short>(0));
    core::ValideEnregistrement(ent);
}

bool MajChampsLigne(dao::Recordset* rsLignes, long numero, const QList<QPair<QString, vb::Variant>>& champs)
{
    // Writes the given fields as they are, without going through the line writer: no total, header
    // mark or due date follows, so the fields should be ones on which none of these depend.
    long piece = 0;
    {
        Tables t(nullptr, rsLignes);
        dao::Recordset& lig = t.lig();
        lig.setIndex(kIndexNumero);
        lig.Seek(QStringLiteral("="), static_cast<int>(numero));
        if (lig.NoMatch()) return false;
        if (core::EditeEnregistrement(lig) != core::StatutOk) return false;
        for (const auto& [nom, valeur] : champs)
            lig(nom) = valeur;
        if (core::ValideEnregistrement(lig) != core::StatutOk) return false;
        piece = entier(lig(QStringLiteral("Piece")).Value());
    }
    PieceCourante(static_cast<int>(piece), static_cast<int>(numero));
    return true;
}

bool AttenteMajEcritures(int tache, bool attendre)
{
    // Without transactions there is no task to take or give back, and the answer is yes. Taking
    // and releasing must be called with the same tache, which cleTache turns into the same key.
    if (core::base().SansTransaction) return true;
    if (!attendre) {
        company::registre().EnleveTache(cleTache(tache));
        return true;
    }
    return company::AttendFinTache(cleTache(tache), QStringLiteral("*"),
        QStringLiteral("Une mise à jour des écritures est en cours. Veuillez patienter."));
}

void PieceCourante(const vb::Variant& piece, const vb::Variant& numero)
{
    // Walks a copy, because a window reached through Courante may open or close others and change
    // the list. Before each call the live list is asked whether the window is still there, so a
    // pointer removed meanwhile is not used.
    const QList<FenetreEcritures*> liste = fenetres();
    for (FenetreEcritures* f : liste)
        if (fenetres().contains(f) && f->Visible()) f->Courante(piece, numero);
}

void inscritFenetreEcritures(FenetreEcritures* f)
{
    if (!fenetres().contains(f)) fenetres().append(f);
}

void desinscritFenetreEcritures(FenetreEcritures* f)
{
    fenetres().removeAll(f);
}

// ================================================================ lettering

bool LettrageReference(int mode, const QString& compte, const QString& reference)
{
    // Letters a set of lines only if it balances. In mode 1 the set is the account's lines with
    // the given reference, lettered ones included; otherwise it is all the account's lines without
    // a code, and the reference is not used. The account is held against other workstations from
    // here to the end, and false is returned at once if it is held elsewhere.
    const QString valeurCompte = compte;
    const QString blocage = session::VerifAccesPosteContexte(OptionCompteLettre, valeurCompte);
    if (!blocage.isEmpty()) return false;
    bool lettre = false;
    try {
        QString sql
            = QStringLiteral(
                  "SELECT Ecritures.Numero, Ecritures.CarLett, Ecritures.TypeLett, Ecritures.DateLett, "
                  "%1 AS Solde FROM Ecritures WHERE Ecritures.Compte = ")
                  .arg(core::SqlMontantSigne(QStringLiteral("Ecritures")))
            + jetsql::sqlTexte(compte);
        if (mode == 1)
            sql += QStringLiteral(" AND Ecritures.Reference = ") + jetsql::sqlTexte(reference);
        else
            sql += QStringLiteral(" AND (Ecritures.CarLett = '' OR Ecritures.CarLett IS NULL)");
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenDynaset);
        qint64 solde = 0;
        int n = 0;
        while (!rs.Eof()) {
            // Summed in raw integers, so the balance is exactly 0 or it is not: debits of 100 and
            // 20 with a credit of 120 give 0, with no rounding to allow for.
            solde += MontantSaisi(rs(QStringLiteral("Solde")).Value()).raw();
            ++n;
            rs.MoveNext();
        }
        // The count is needed because an empty set also sums to 0, and there would be no row to
        // move to.
        if (n > 0 && solde == 0) {
            // The code is taken inside the bracket, so that two workstations never take the same.
            server::TransactionPoste transaction;
            // An empty code stands both for a transaction that could not start and for a code that
            // could not be given; nothing is written then, and the method returns false.
            const QString code = transaction.debutee() ? servicesEcritures().CodeLettrageSuivant(compte) : QString();
            if (!code.isEmpty()) {
                rs.MoveFirst();
                while (!rs.Eof()) {
                    core::EditeEnregistrementSimple(rs);
                    rs(QStringLiteral("CarLett")) = code;
                    rs(QStringLiteral("TypeLett")) = mode == 1 ? QStringLiteral("R") : QStringLiteral("S");
                    rs(QStringLiteral("DateLett")) = vb::Variant(vb::Date());
                    core::ValideEnregistrement(rs);
                    rs.MoveNext();
                }
                lettre = transaction.valide();
                // The follow-up on the VAT side runs only for a lettering that was committed, and
                // only if the preference asks for it.
                if (lettre
                    && company::GetPref(QStringLiteral("IMPLET03")).trimmed().toUpper()
                        == QStringLiteral("O"))
                    servicesEcritures().MajTvaEncaissementLettrage(compte, code);
            }
        }
        rs.Close();
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Génération registre"));
        lettre = false;
    }
    // Reached after a success, a refusal or a caught error alike, so the account does not stay
    // held.
    session::LibereOptionContexte(OptionCompteLettre, valeurCompte);
    return lettre;
}

bool LettrageSelonMode(const QString& mode, const QString& compte, const QString& reference)
{
    // Only the first letter counts, in either case. "F" tries the reference first and the
    // unlettered lines if that fails, "D" the other way round; || stops at the first success, so
    // one call makes at most one lettering. Any other mode, the empty one included, letters
    // nothing.
    const QChar m = mode.isEmpty() ? QChar() : mode.at(0).toUpper();
    if (m == u'R') return LettrageReference(1, compte, reference);
    if (m == u'S') return LettrageReference(0, compte, reference);
    if (m == u'F') return LettrageReference(1, compte, reference) || LettrageReference(0, compte, reference);
    if (m == u'D') return LettrageReference(0, compte, reference) || LettrageReference(1, compte, reference);
    return false;
}

void EcritChampsEntete(dao::Recordset& rs, const EntetePiece& e)
{
    ecritChampsEntete(rs, e);
}

void EcritChampsLigne(dao::Recordset& rs, const LigneEcriture& l)
{
    ecritChampsLigne(rs, l);
}

} // namespace entry
