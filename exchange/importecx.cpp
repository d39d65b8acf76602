/*
 * Reads an ECX accounting file into the open company. LitElementsECX streams the XML, checks the
 * nesting and hands each element to Passe::element, which gathers lines into a voucher and writes
 * it once a line opens another, a journal begins or the file ends. The same walk serves a check
 * run, which collects rejects and writes nothing to the company, and an import run held in one
 * transaction. A faulty line becomes a reject and the walk goes on; a failure fills m_erreur,
 * stops the walk and cancels the transaction. Importer chains identification, conversion by a
 * plug-in, counting, the optional check and the import.
 */
#include "exchange/importecx.h"

#include "company/conversioneuro.h"
#include "company/lienfinancier.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/cumuls.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "entry/financier.h"
#include "entry/voisinsecritures.h"
#include "exchange/erreursxml.h"
#include "exchange/formesecx.h"
#include "exchange/moteurechange.h"
#include "exchange/requetes.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "print/documentxml.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "session/rensgen.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <charconv>
#include <cstring>
#include <libxml/xmlreader.h>
#include <memory>
#include <optional>

namespace exchange {

namespace {

    // The elements of the ECX tree, each with the parent it must have.
    struct ElementConnu
    {
        const char* nom;
        const char* parent;
        // The name as a ready QString, so that the walk hands the callback a shared copy instead
        // of decoding the same few names again for thousands of lines.
        QString texte;
    };
    // Looks a tag name up in the table. A null answer means an unknown element, which
    // LitElementsECX refuses in the same way as a known one under the wrong parent.
    const ElementConnu* elementECX(const char* nom)
    {
        // The position of a row counts: `ordre` below names the rows by index, from 0 for ECX to
        // 18 for ENCAISSEMENT. A row added without its index there would not be found, and a row
        // inserted in the middle shifts the indexes after it.
        static const ElementConnu elements[] = {
            { "ECX", "", QStringLiteral("ECX") },
            { "INFORMATION", "ECX", QStringLiteral("INFORMATION") },
            { "DOSSIER", "ECX", QStringLiteral("DOSSIER") },
            { "PC", "ECX", QStringLiteral("PC") },
            { "JOURNAL", "ECX", QStringLiteral("JOURNAL") },
            { "DEVISE", "DOSSIER", QStringLiteral("DEVISE") },
            { "LIGNEDEVISE", "DEVISE", QStringLiteral("LIGNEDEVISE") },
            { "AXEANALYTIQUE", "DOSSIER", QStringLiteral("AXEANALYTIQUE") },
            { "POSTEANA", "AXEANALYTIQUE", QStringLiteral("POSTEANA") },
            { "COMPTE", "PC", QStringLiteral("COMPTE") },
            { "COMPTEADRESSE", "COMPTE", QStringLiteral("COMPTEADRESSE") },
            { "COMPTERIB", "COMPTE", QStringLiteral("COMPTERIB") },
            { "COMPTETVA", "COMPTE", QStringLiteral("COMPTETVA") },
            { "PIECE", "JOURNAL", QStringLiteral("PIECE") },
            { "LIGNE", "PIECE", QStringLiteral("LIGNE") },
            { "ECHEANCE", "LIGNE", QStringLiteral("ECHEANCE") },
            { "VENTILANA", "LIGNE", QStringLiteral("VENTILANA") },
            { "REGLEMENT", "LIGNE", QStringLiteral("REGLEMENT") },
            { "ENCAISSEMENT", "LIGNE", QStringLiteral("ENCAISSEMENT") },
        };
        // The lines first: they are most of a file.
        static const int ordre[] = { 14, 13, 16, 15, 17, 18, 4, 9, 10, 11, 12, 8, 7, 5, 6, 1, 2, 3, 0 };
        for (const int i : ordre)
            if (std::strcmp(elements[i].nom, nom) == 0) return &elements[i];
        return nullptr;
    }

    // The deleter of the reader's unique_ptr: LitElementsECX leaves by many early returns, and the
    // libxml2 reader is freed on each of them.
    struct LibereLecteur
    {
        void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
    };

    // A number of the file: "." as the separator; "," too for a rate.
    double nombre(QString t, bool virgule = false)
    {
        // Text that cannot be read as a number gives 0, so an absent amount and a garbled one look
        // the same to the caller; for a line's MONTANTREF that leads to the nil total reject.
        t = t.trimmed();
        // With `virgule`, "6,55957" is read as 6.55957. Without it the comma fails both readings
        // below and the result is 0.
        if (virgule) t.replace(u',', u'.');
        // Plain decimals (most of a file) read directly; anything else as Qt reads it.
        if (!t.isEmpty() && t.size() < 64) {
            // No terminating zero is needed, as from_chars takes the end of the range; the size
            // test above keeps the text within these 64 characters.
            char chiffres[64];
            bool simple = true;
            for (qsizetype i = 0; i < t.size() && simple; ++i) {
                const char16_t c = t.at(i).unicode();
                simple = (c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && i == 0);
                chiffres[i] = char(c);
            }
            double x = 0;
            if (simple) {
                const auto [fin, erreur] = std::from_chars(chiffres, chiffres + t.size(), x);
                if (erreur == std::errc() && fin == chiffres + t.size()) return x;
            }
        }
        bool ok = false;
        const double x = t.toDouble(&ok);
        return ok ? x : 0;
    }

    // "YYYY-MM-DD" (a time after it ignored) as a date; invalid otherwise.
    QDate dateFichier(const QString& t)
    {
        // Keeps the ten characters of the day, so "2024-03-15T08:30:00" is read as "2024-03-15".
        const QString jour = t.trimmed().left(10);
        if (jour.size() == 10 && jour.at(4) == u'-' && jour.at(7) == u'-') {
            // The usual form read directly: digits only, else as Qt reads it.
            const auto nombreDe = [&jour](int debut, int n) {
                int v = 0;
                for (int i = debut; i < debut + n; ++i) {
                    const char16_t c = jour.at(i).unicode();
                    // -1 marks a character that is not a digit; the parts read here are otherwise
                    // zero or more, so the test below can tell the two apart.
                    if (c < u'0' || c > u'9') return -1;
                    v = v * 10 + (c - u'0');
                }
                return v;
            };
            const int a = nombreDe(0, 4), m = nombreDe(5, 2), j = nombreDe(8, 2);
            // The digits may still name no real day: "2024-02-30" gives an invalid QDate, which
            // ligneECX turns into a reject.
            if (a >= 0 && m >= 0 && j >= 0) return QDate(a, m, j);
        }
        return QDate::fromString(jour, Qt::ISODate);
    }

    // A code of the file usable as a journal (5) or post (8) code: letters, digits, "_" and "-".
    bool codeValide(const QString& code, int longueur)
    {
        // An empty code is refused too, so a JOURNAL element without CODE has its lines rejected.
        if (code.isEmpty() || code.size() > longueur) return false;
        // isLetterOrNumber also accepts accented and non-Latin letters, hence the limit to codes
        // under 128. Lower case passes: callers that need upper case convert before or after this
        // test.
        for (const QChar c : code)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-') return false;
        return true;
    }

    // A journal's associated account as the file gives it, in the company's form when it is a
    // valid number (as the lines' accounts are taken); otherwise as read, for the journal's own
    // check to refuse.
    QString compteAssocie(const QString& lu)
    {
        QString compte = lu.trimmed();
        // A text over nine characters is handed back untouched, without trying to normalise it, so
        // that the journal's own check sees what the file holds.
        if (compte.isEmpty() || compte.size() > 9) return compte;
        // ControleNumeroCompte rewrites its argument, so it works on a copy and the text as read
        // stays available when the number is refused.
        QString normal = compte;
        return core::ControleNumeroCompte(normal) ? normal : compte;
    }

    // Zero gives an empty text, so a reject shows its amount on the debit or the credit side and
    // leaves the other side blank.
    QString texteMontant(double x)
    {
        return x == 0 ? QString() : QString::number(x, 'f', 2);
    }

    // What the lines need of an account, kept in memory so that a file with thousands of lines on
    // the same accounts does not read the chart for each of them.
    struct CompteConnu
    {
        quint32 options = 0; // bit n: server::ClsCompte::Option n
        double tva = 0; // its VAT rate, to 4 decimals
    };

    struct JournalConnu
    {
        bool existe = false; // in the company, or (check run) to be created from the file
        // Left invalid for a journal without a closed month, and for one the check run merely
        // noted; the closing test in ligneECX is then passed over.
        QDate moisClos; // the last day of its last closed month
        QString attente; // its suspense account
    };

    struct Ventilation
    {
        QString poste;
        double montant = 0;
    };
    // The texts stay as the file gives them; ecritVoucher cuts them to their stored lengths when
    // it writes the row.
    struct Encaissement
    {
        QString reference, compte, libelle, typeDoc;
        QDate dateTva, dateDoc;
        double montant = 0;
    };
    struct EcheanceLue
    {
        // MONTANTREF of the element, or its MONTANT when the former is zero or unreadable. A due
        // date left at zero is passed over when the voucher is written.
        double montant = 0;
        QString mode, libelle;
        QDate date;
        // Handed on with a payment only; echeances() does not use it for a due date.
        bool avoir = false;
    };
    // A line with what its child elements bring. The children follow their LIGNE in the file and
    // their rows need the number the line gets once written, so the whole is held until the
    // voucher goes out.
    struct LigneLue
    {
        entry::LigneEcriture l;
        QList<Ventilation> ventilations;
        std::optional<Encaissement> encaissement;
        QList<EcheanceLue> echeances;
    };

    // The analytic amounts of a line of `total` cut, in order, so that they never exceed it; what
    // is left goes to `reste` (nothing when it is empty).
    QList<Ventilation> ventilationsA100(const QList<Ventilation>& lues, double total, const QString& reste)
    {
        QList<Ventilation> r;
        // The sums are made in whole hundredths, so that repeated subtraction of doubles leaves no
        // stray fraction. For a total of 100.00 and amounts of 60 and 50, the first keeps 6000,
        // the second is cut to 4000 and nothing is left.
        qint64 restant = qRound64(std::abs(total) * 100);
        for (const Ventilation& v : lues) {
            const qint64 m = std::min(qRound64(v.montant * 100), restant);
            // A negative amount is kept in the list but does not enlarge what remains for the next
            // ones.
            restant -= std::max<qint64>(m, 0);
            r.append({ v.poste, m / 100.0 });
        }
        // With a total of 100.00 and amounts of 60 and 30, the 1000 hundredths left become a last
        // entry of 10.00 on `reste`.
        if (restant > 0 && !reste.isEmpty()) r.append({ reste, restant / 100.0 });
        return r;
    }

    constexpr int kEnfantsMax = 999; // analytic lines a line may carry
    constexpr int kCodesLettrageMax = 1000000; // lettering codes of the file a run pairs
    constexpr int kComptesConnusMax = 100000; // accounts a run keeps known

    // One walk over the file, for a check or an import. Its methods rely on file order: JOURNAL
    // and PIECE leave their values for the lines below them, and a line's children go to the last
    // line kept. After the last element termine() must be called, or the voucher still in memory
    // would be lost.
    class Passe
    {
    public:
        Passe(bool import, ImportECX& appelant, QList<RejetECX>& rejets)
            : m_import(import)
            , m_appelant(appelant)
            , m_rejets(rejets)
            , m_q(core::base().DbDossier)
            , m_debutExercices(qdate(core::dossier().DateDebutExercices))
            , m_finExercices(qdate(core::dossier().DateFinExercices))
        {
            // The check run writes nothing, so it does without the preferences and the preloaded
            // chart; their members keep their defaults.
            if (!m_import) return;
            // The preferences the run follows, read once: the run is one transaction.
            if (company::GetPref(QStringLiteral("IMPLET01")) == QLatin1String("O"))
                m_modeLettrage = company::GetPref(QStringLiteral("IMPLET02")).trimmed().toUpper();
            // The three settings below act when a voucher is completed and its analytic lines are
            // written; with them off, a voucher keeps its difference and the file's analytic
            // amounts go in as they are.
            m_completion = company::GetPref(QStringLiteral("E20")) == QLatin1String("O");
            m_attenteDefaut = company::GetPref(QStringLiteral("J10")).trimmed();
            m_ana100 = company::GetPref(QStringLiteral("ANA100")) == QLatin1String("O");
            // Put in the same form as the post codes of the file, upper case and eight characters,
            // so that both name the same row.
            if (m_ana100) m_posteReste = company::GetPref(QStringLiteral("ANAP")).trimmed().toUpper().left(8);
            // The chart's accounts and their options known at once (up to the cache's size), not
            // sought one by one.
            QString champs = QStringLiteral("Compte, TxTVA");
            // The columns follow the option numbers: 0 is the account, 1 its VAT rate, and option
            // `o` comes at o + 2, which the loop below counts on.
            for (int o = 0; o < server::ClsCompte::NombreOptions; ++o)
                champs += QStringLiteral(", ") + server::ClsCompte::champOption(server::ClsCompte::Option(o));
            dao::Recordset rs = m_q.requete(QStringLiteral("SELECT %1 FROM PlanCP").arg(champs), {});
            // A chart larger than the limit is loaded in part; an account beyond it is sought in
            // the base by creeCompte and compteConnu when a line first uses it.
            for (; !rs.Eof() && m_comptes.size() < kComptesConnusMax; rs.MoveNext()) {
                const QString compte = vb::CStr(rs(0).Value());
                CompteConnu connu;
                connu.tva = core::Arrondi(core::ValNum(rs(1).Value()), 4);
                for (int o = 0; o < server::ClsCompte::NombreOptions; ++o) {
                    // An option column that is null or empty counts as off; it is tested before
                    // CBool is asked to convert it.
                    const vb::Variant v = rs(o + 2).Value();
                    if (!v.isNull() && !v.isEmpty() && vb::CBool(v)) connu.options |= 1u << o;
                }
                // Two caches are filled: m_comptes says that the account exists and spares
                // creeCompte its query, m_comptesConnus holds the options and the rate for
                // compteConnu.
                m_comptes.insert(compte);
                m_comptesConnus.insert(compte, connu);
            }
            rs.Close();
            // A line takes its account's VAT on encashment when the company's VAT is due on
            // encashment.
            m_tvaEncaissement = session::etatSociete().FlEnc;
        }

        // Answers false to stop the walk; m_erreur then says why when it is a failure.
        bool element(const QString& nom, int ligne, const AttributImportECX& a)
        {
            // Kept for echec(), so that a failure raised deep in a method can still name the line
            // of the file being read.
            m_ligneFichier = ligne;
            if (nom == QLatin1String("INFORMATION")) {
                m_emetteur = a("EMETTEUR");
                m_codeDossier = a("CODEDOSSIER");
            } else if (nom == QLatin1String("POSTEANA")) {
                return poste(a("CODE"), a("LIBELLE"), a("DIVERS").trimmed() == QLatin1String("1"));
            } else if (nom == QLatin1String("COMPTE")) {
                return compteDuPlan(a);
            } else if (nom == QLatin1String("COMPTEADRESSE")) {
                return adresseDuCompte(a);
            } else if (nom == QLatin1String("JOURNAL")) {
                return journal(a);
            } else if (nom == QLatin1String("PIECE")) {
                // Only noted here: no voucher starts until a line arrives, and the voucher under
                // way keeps its own copy of the previous piece.
                m_piece.date = a("DATEECR");
                m_piece.libelle = a("LIBPIECE");
                m_piece.devise = a("DEVISE").trimmed();
                m_piece.cours = a("COURSDEVISE");
                m_piece.typeOrigine = a("TYPEORIGINE");
                m_piece.dgiOrigine = a("DGIORIGINE");
                m_piece.infoOrigine = a("INFOORIGINE");
                // Makes the next line open a new voucher, even when the previous piece was left
                // unbalanced at the same date.
                m_premiere = true;
            } else if (nom == QLatin1String("LIGNE")) {
                // Cleared before the line is judged, so that if it is rejected its children are
                // dropped instead of joining the line before it. ligneECX sets it again when it
                // keeps the line.
                m_derniereEcrite = false;
                const bool ok = ligneECX(a);
                m_premiere = false;
                // Counts rejected lines too, so that the progress and the final status cover the
                // lines read and not just those written.
                ++m_traitees;
                // The caller is asked every 20 lines whether to go on. A refusal is recorded as a
                // failure, so the import transaction is cancelled and not kept half done.
                if (m_traitees % 20 == 0 && m_appelant.Continuer && !m_appelant.Continuer(m_traitees)) {
                    m_erreur = QStringLiteral("L'import a été interrompu.");
                    return false;
                }
                return ok;
            } else if (nom == QLatin1String("VENTILANA")) {
                // The flag also guards the call to last() below: it is true only while m_voucher
                // holds a line.
                if (m_derniereEcrite) {
                    auto& v = m_voucher.lignes.last().ventilations;
                    if (v.size() >= kEnfantsMax)
                        return echec(QStringLiteral("plus de %1 lignes analytiques pour une écriture")
                                         .arg(kEnfantsMax));
                    // The code is put in upper case before it is checked and stored, as POSTEANA
                    // codes are, so that a post written "abc" and "ABC" is the same one.
                    v.append({ a("POSTE").trimmed().toUpper(), nombre(a("MONTANT")) });
                    // A bad post code ends the run, unlike a bad account, which rejects its line
                    // alone. The line has already been accepted at this point.
                    if (!codeValide(v.last().poste, 8))
                        return echec(QStringLiteral("poste analytique '%1' non valide").arg(v.last().poste));
                }
            } else if (nom == QLatin1String("ECHEANCE")) {
                // As for the analytic lines, the due dates of a rejected line are passed over, and
                // so are those of the check run, which keeps no lines.
                if (m_derniereEcrite) {
                    auto& e = m_voucher.lignes.last().echeances;
                    if (e.size() >= kEnfantsMax)
                        return echec(QStringLiteral("plus de %1 échéances pour une écriture").arg(kEnfantsMax));
                    EcheanceLue ech;
                    ech.montant = nombre(a("MONTANTREF"));
                    // The amount in the first attribute wins; the second serves when the first is
                    // missing, zero or unreadable.
                    if (ech.montant == 0) ech.montant = nombre(a("MONTANT"));
                    ech.mode = a("MODEPAIEMENT").trimmed().left(3);
                    ech.libelle = a("LIBELLE").left(60);
                    ech.date = dateFichier(a("DATEECH"));
                    ech.avoir = a("FLAVOIR").trimmed() == QLatin1String("1");
                    e.append(ech);
                }
            } else if (nom == QLatin1String("ENCAISSEMENT")) {
                if (m_derniereEcrite) {
                    Encaissement e;
                    e.reference = a("REFERENCE");
                    e.compte = a("COMPTE");
                    e.libelle = a("LIBELLE");
                    e.typeDoc = a("TYPEDOC");
                    e.dateTva = dateFichier(a("DATETVA"));
                    e.dateDoc = dateFichier(a("DATEDOC"));
                    e.montant = nombre(a("MONTANTTVA"));
                    // A line holds one such record, so a second ENCAISSEMENT under the same line
                    // replaces the first.
                    m_voucher.lignes.last().encaissement = e;
                }
            }
            return true;
        }

        // The last voucher is completed and written like the others.
        bool termine() { return ecritVoucher(); }

        const QString& erreur() const { return m_erreur; }
        long traitees() const { return m_traitees; }
        long importees() const { return m_importees; }
        long comptesCrees() const { return m_comptesCrees; }
        // The default post the file named and the run created, for a company without one.
        const QString& posteDivers() const { return m_posteDivers; }

    private:
        // The attributes of the last PIECE as the file writes them. They are interpreted later:
        // the date and the rate by ligneECX and creeDevise, the label when the header is written.
        struct Piece
        {
            QString date, libelle, devise, cours, typeOrigine, dgiOrigine, infoOrigine;
        };
        // The entry being gathered. One PIECE of the file can give several vouchers, since a line
        // that follows a balanced group, or bears another date, opens a new one.
        struct Voucher
        {
            QString journal, typeJournal, devise, libelle;
            QDate date;
            Piece piece;
            QList<LigneLue> lignes;
            // Running totals of the file's lines, compared in hundredths to tell whether the
            // voucher balances. A balancing line added at writing time is not counted in them.
            double debit = 0, credit = 0;
        };

        // Records a failure and answers false, so that a method can end with `return echec(...)`.
        // passe() recognises the leading "ligne" and puts the file name before it, so that word
        // must stay first.
        bool echec(const QString& quoi)
        {
            m_erreur = QStringLiteral("ligne %1 : %2").arg(m_ligneFichier).arg(quoi);
            return false;
        }

        // The journal as the company has it (or the check run will have it), cached per run.
        JournalConnu& journalConnu(const QString& code)
        {
            // The answer is a reference into m_journaux, through which journal() marks a journal
            // as known. It must not be held across another insertion or removal in that table.
            auto it = m_journaux.find(code);
            if (it != m_journaux.end()) return *it;
            JournalConnu j;
            const vb::Variant n = m_q.valeur(
                QStringLiteral("PARAMETERS [p0] Text(255); SELECT Count(*) FROM Journaux WHERE Code = [p0]"),
                { code });
            j.existe = vb::CLng(n) > 0;
            if (j.existe) {
                j.moisClos = qdate(m_q.valeur(
                    QStringLiteral(
                        "PARAMETERS [p0] Text(255); SELECT DernMoisClot FROM Journaux WHERE Code = [p0]"),
                    { code }));
                const vb::Variant att = m_q.valeur(
                    QStringLiteral(
                        "PARAMETERS [p0] Text(255); SELECT CmptAtt FROM Journaux WHERE Code = [p0]"),
                    { code });
                j.attente = att.isNull() ? QString() : vb::CStr(att).trimmed();
            }
            // A journal that does not exist is cached as well, with `existe` false, so that its
            // lines are rejected without a query for each.
            return *m_journaux.insert(code, j);
        }

        // Enters a journal of the file and, in the import run, creates it when the company lacks
        // it. An existing journal keeps its own name, type and accounts.
        bool journal(const AttributImportECX& a)
        {
            // The voucher in memory belongs to the journal being left, so it is written before
            // m_journal changes. The answer is not needed: a failure has filled m_erreur, which
            // the next line tests.
            ecritVoucher();
            if (!m_erreur.isEmpty()) return false;
            m_journal = a("CODE").trimmed().toUpper();
            m_typeJournal = a("TYPEJOURNAL").trimmed().toUpper();
            if (!codeValide(m_journal, 5)) return true; // its lines are rejected
            JournalConnu& j = journalConnu(m_journal);
            if (j.existe) return true;
            if (!m_import) {
                // Set through the reference, so the cached entry itself changes and the lines
                // below pass the existence test in the check run.
                j.existe = true; // noted: the import run creates it
                return true;
            }
            server::ClsJournal cj;
            cj.SetMessage(false);
            if (!cj.Init(m_journal, server::ModeCreation))
                return echec(QStringLiteral("journal '%1' impossible à créer").arg(m_journal));
            QString nomJ = a("NOM");
            // A journal without a name in the file takes its code as its name.
            cj.setNom(nomJ.isEmpty() ? m_journal : nomJ);
            // The file's associated account: the bank or cash account of a treasury journal
            // (a cash journal "C" becomes a treasury journal marked as cash), the suspense
            // account of any other.
            QString type = m_typeJournal;
            const bool caisse = type == QLatin1String("C");
            if (caisse) type = QStringLiteral("T");
            cj.setType(type);
            const QString associe = compteAssocie(a("CMPTASSOCIE"));
            if (type == QLatin1String("T")) {
                cj.setCmpts(associe);
                if (caisse) cj.setFlCaisse(true);
            } else {
                cj.setCmptAtt(associe);
            }
            if (!cj.Ecrit()) {
                // The journal's message uses "@" as a separator; a space takes its place so that
                // the text fits in one sentence.
                const QString pourquoi = QString(cj.VErreur()).replace(u'@', u' ');
                return echec(
                    QStringLiteral("journal '%1' impossible à créer%2")
                        .arg(m_journal, pourquoi.isEmpty() ? QString() : QStringLiteral(" : ") + pourquoi));
            }
            // The cached entry still says that the journal does not exist. It is dropped and read
            // again, which also brings the suspense account just stored.
            m_journaux.remove(m_journal);
            journalConnu(m_journal);
            return true;
        }

        // `divers`: the source company's default post (the rest of a distribution under 100 %).
        bool poste(QString code, const QString& libelle, bool divers)
        {
            code = code.trimmed().toUpper();
            // Tested in the check run as well; a post code that is not valid stops the walk there,
            // before an import is tried.
            if (!codeValide(code, 8))
                return echec(QStringLiteral("poste analytique '%1' non valide").arg(code));
            if (!m_import) return true; // noted, created by the import run
            // The answer tells a post created now from one that was already there or had been
            // seen: only a new one may become the company's default post.
            const bool cree = creePoste(code, libelle);
            // A default post created here becomes the company's when it has none; within the
            // run it already takes the rest of the distributions.
            if (cree && divers && m_posteDivers.isEmpty()
                && company::GetPref(QStringLiteral("ANAP")).trimmed().isEmpty()) {
                // Kept for Importe, which stores the preference after the transaction is
                // committed; a cancelled run therefore leaves ANAP as it was.
                m_posteDivers = code;
                if (m_posteReste.isEmpty()) m_posteReste = code;
            }
            return true;
        }

        // True when the post was created here.
        bool creePoste(const QString& code, const QString& libelle)
        {
            // A code met before in the run needs no query, whether it was found in the base or
            // inserted.
            if (m_postes.contains(code)) return false;
            const vb::Variant n = m_q.valeur(
                QStringLiteral("PARAMETERS [p0] Text(255); SELECT Count(*) FROM PosteAna WHERE Code = [p0]"),
                { code });
            const bool cree = vb::CLng(n) == 0;
            if (cree)
                m_q.execute(QStringLiteral("PARAMETERS [p0] Text(255), [p1] Text(255); "
                                           "INSERT INTO PosteAna (Code, Nom) VALUES ([p0], [p1])"),
                    { code, libelle.left(30) });
            // Past this size new codes are not remembered; they are looked up again at each use,
            // with the same result.
            if (m_postes.size() < 100000) m_postes.insert(code);
            return cree;
        }

        bool compteDuPlan(const AttributImportECX& a)
        {
            // Cleared first, so that the address below an account skipped here is not given to the
            // account read before it.
            m_compteCourant.clear();
            if (!m_import) return true;
            QString numero = a("COMPTE").trimmed().left(9).toUpper();
            if (numero.isEmpty()) return true;
            // ControleNumeroCompte also puts the number in the company's form, so the account is
            // created and later sought under the same number as the lines use.
            if (!core::ControleNumeroCompte(numero)) return true; // its lines are rejected
            const QString nomC = a("NOM");
            // The element goes along for a creation only: an account already in the chart keeps
            // its rate, unit, category and options.
            if (!creeCompte(numero, nomC.isEmpty() ? QStringLiteral("Compte à définir") : nomC, &a)) return false;
            // Set for an account that existed already too, so a COMPTEADRESSE below it updates
            // that account's address.
            m_compteCourant = numero;
            return true;
        }

        // The address of the account of the COMPTE element above (import run).
        bool adresseDuCompte(const AttributImportECX& a)
        {
            if (!m_import || m_compteCourant.isEmpty()) return true;
            server::ClsCompte c;
            c.SetMessage(false);
            if (!c.Init(m_compteCourant, server::ModeLecture)) return true;
            const QString adresse = a("ADR");
            c.setTiers(server::ClsCompte::Interlocuteur, a("NOM"));
            c.setTiers(server::ClsCompte::Civilite, a("CIVILITE"));
            // An address longer than 30 characters goes on in the second field: one of 45
            // characters gives 30 here and 15 there.
            c.setTiers(server::ClsCompte::Adresse, adresse.left(30));
            c.setTiers(server::ClsCompte::Suite, adresse.mid(30));
            c.setTiers(server::ClsCompte::CodeP, a("CP"));
            c.setTiers(server::ClsCompte::Ville, a("VILLE"));
            c.setTiers(server::ClsCompte::Pays, a("PAYS"));
            if (!c.Ecrit())
                return echec(QStringLiteral("l'adresse du compte %1 n'a pas pu être écrite").arg(m_compteCourant));
            return true;
        }

        // What a COMPTE element of the file gives a created account: its VAT rate, unit and
        // category, and its options when OPTIONS is not 0.
        static void reglages(server::ClsCompte& c, const AttributImportECX& a)
        {
            // The options first: the unit needs the quantities' option, the rate a VAT account.
            const long options = long(nombre(a("OPTIONS")));
            // With OPTIONS at 0 or missing, the options the new account received from Init stay as
            // they are.
            if (options != 0) {
                using C = server::ClsCompte;
                // The file's bits are not the option numbers, hence the table. With OPTIONS at 20,
                // which is 16 + 4, CAna and CLet are set and the nine other options listed here
                // are cleared.
                const std::pair<C::Option, long> bits[] = { { C::CEch, 1 }, { C::SEch, 2 }, { C::CLet, 4 },
                    { C::SLet, 8 }, { C::CAna, 16 }, { C::SAna, 32 }, { C::CCum, 64 }, { C::SGelD, 128 },
                    { C::SGelC, 256 }, { C::CEnc, 2048 }, { C::SQte, 4096 } };
                for (const auto& [option, bit] : bits)
                    c.setOption(option, (options & bit) != 0);
            }
            const double taux = nombre(a("TAUXTVA"));
            // A rate of 0 counts as not given and leaves the account's own value.
            if (taux != 0) c.setTva(taux);
            const QString unite = a("UNITE").trimmed();
            if (!unite.isEmpty()) c.setUnit(unite.left(3));
            const QString categorie = a("CATEGORIEAV").trimmed();
            c.setTypeTva(categorie.isEmpty()       ? QString()
                    : categorie == QLatin1String("0") ? QStringLiteral("F")
                    : categorie == QLatin1String("2") ? QStringLiteral("I")
                    : categorie == QLatin1String("4") ? QStringLiteral("E")
                                                      : QStringLiteral("A"));
        }

        // True when the account exists or was created (with what its COMPTE element gives).
        bool creeCompte(const QString& numero, const QString& nom, const AttributImportECX* element = nullptr)
        {
            if (!m_import || m_comptes.contains(numero)) return true; // the check run notes, never creates
            // Emptying the full cache costs queries but cannot create a duplicate, since the base
            // is asked again before a creation.
            if (m_comptes.size() >= kComptesConnusMax) m_comptes.clear();
            const vb::Variant n = m_q.valeur(
                QStringLiteral("PARAMETERS [p0] Text(255); SELECT Count(*) FROM PlanCP WHERE Compte = [p0]"),
                { numero });
            // Reached for an account that the preloaded set did not hold, or that was dropped from
            // it.
            if (vb::CLng(n) > 0) {
                m_comptes.insert(numero);
                return true;
            }
            // One writer for the run's created accounts: its tables are opened once.
            if (!m_createurCompte) {
                // The writer is kept from one account to the next; Init must therefore come before
                // the setters for each new number.
                m_createurCompte = std::make_unique<server::ClsCompte>();
                m_createurCompte->SetMessage(false);
            }
            server::ClsCompte& c = *m_createurCompte;
            if (!c.Init(numero, server::ModeCreation))
                return echec(QStringLiteral("compte %1 impossible à créer").arg(numero));
            c.setNom(nom);
            if (element) reglages(c, *element);
            if (!c.Ecrit()) return echec(QStringLiteral("compte %1 impossible à créer").arg(numero));
            // Counted after a successful write only, so that the total matches the accounts really
            // added.
            ++m_comptesCrees;
            m_comptes.insert(numero);
            return true;
        }

        // Makes sure the currency of a piece exists and has a rate for the piece's date. The check
        // run tests the code alone.
        bool creeDevise(const QString& code, const QDate& date)
        {
            if (code.isEmpty() || code == core::dossier().MonnaieDossier) return true;
            // The key joins the code and the date, as the rate is stored by day: the same currency
            // at a new date goes through again. The separator keeps the two parts distinct.
            const QString cle = code + u'\x1f' + date.toString(Qt::ISODate);
            if (m_devises.contains(cle)) return true;
            // An invalid currency code stops the run instead of rejecting the line, in the check
            // run as well.
            if (code.size() > 3 || !codeValide(code, 3))
                return echec(QStringLiteral("devise '%1' non valide").arg(code));
            if (m_import) {
                const vb::Variant deviseIn = m_q.valeur(
                    QStringLiteral("PARAMETERS [p0] Text(255); SELECT DeviseIn FROM DeviseE WHERE Code = [p0]"),
                    { code });
                const bool existe = vb::CLng(m_q.valeur(
                    QStringLiteral("PARAMETERS [p0] Text(255); SELECT Count(*) FROM DeviseE WHERE Code = [p0]"),
                    { code })) > 0;
                // A missing currency is added with a placeholder name and symbol, marked as
                // outside the euro zone, so the rate below applies to it too.
                if (!existe)
                    m_q.execute(QStringLiteral(
                                    "PARAMETERS [p0] Text(255), [p1] DateTime; INSERT INTO DeviseE (Code, Nom, "
                                    "Symbole, Note, DeviseIn, DateDerModif) VALUES ([p0], 'Nom à définir', '?', "
                                    "'', False, [p1])"),
                        { code, vb::Variant(vb::Now()) });
                // A currency outside the euro zone gets the piece's rate of that date when it has
                // none: in euros from 1 January 1999, in francs before.
                const bool zoneEuro = existe && !deviseIn.isNull() && !deviseIn.isEmpty() && vb::CBool(deviseIn);
                // The one number here read with a decimal comma allowed. A rate of 0 or one that
                // cannot be read adds no row, and a row already present for that day is kept.
                const double cours = nombre(m_piece.cours, true);
                if (!zoneEuro && cours != 0 && date.isValid()
                    && vb::CLng(m_q.valeur(QStringLiteral("PARAMETERS [p0] Text(255), [p1] DateTime; SELECT "
                                                          "Count(*) FROM DeviseL WHERE Code = [p0] AND [Date] = [p1]"),
                           { code, dateVB(date) }))
                        == 0) {
                    // Picks the column: a rate of 1.25 dated 2 May 2003 is stored in `valeuro`
                    // with 0 in `Valeur`, and one dated 1998 the other way round.
                    const bool euro = date >= QDate(1999, 1, 1);
                    m_q.execute(
                        QStringLiteral("PARAMETERS [p0] Text(255), [p1] DateTime, [p2] Double, [p3] Double; "
                                       "INSERT INTO DeviseL (Code, [Date], valeuro, Valeur) VALUES ([p0], "
                                       "[p1], [p2], [p3])"),
                        { code, dateVB(date), euro ? cours : 0.0, euro ? 0.0 : cours });
                }
            }
            if (m_devises.size() >= 100000) m_devises.clear();
            m_devises.insert(cle);
            return true;
        }

        void rejette(const QString& cause, const QString& carLett, const QString& reference,
            const QString& date, const QString& libelle, double debit, double credit)
        {
            // The row goes straight to the caller's list, in file order, an order the report uses
            // to group the rejects by journal.
            m_rejets.append({ m_journal, cause, carLett, reference, date, libelle, texteMontant(debit),
                texteMontant(credit) });
        }

        // Judges a line and puts it in the voucher under way. It answers true for a reject too, so
        // that the walk goes on, and false for a failure that ends the run. The tests come in
        // order, and the first one missed gives the cause of the reject.
        bool ligneECX(const AttributImportECX& a)
        {
            const QString reference = a("REFERENCE");
            const QString libelle = a("LIBMANU");
            const QString carLett = a("CARLETTRAGE").trimmed();
            const double montant = nombre(a("MONTANTREF"));
            const double montantDevise = nombre(a("MONTANT"));
            // SENS at 1 is a debit; any other value, or none, makes the line a credit.
            const bool debitSens = nombre(a("SENS")) == 1;
            const double debit = debitSens ? montant : 0, credit = debitSens ? 0 : montant;
            // The line's own date comes first, then the piece's, then today's when both are empty.
            // A text that is present but unreadable does not fall back: it gives an invalid date
            // and the line is rejected.
            QString texteDate = a("DATEECR").trimmed();
            if (texteDate.isEmpty()) texteDate = m_piece.date.trimmed();
            QDate date = texteDate.isEmpty() ? vb::versQDate(vb::Date()) : dateFichier(texteDate);
            auto rejet = [&](const QString& cause) {
                // A date that could not be read is shown as the file wrote it, so that the user
                // can find it.
                const QString dateAffichee
                    = date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : texteDate;
                rejette(cause, carLett, reference, dateAffichee, libelle, debit, credit);
                return true;
            };

            // Journal.
            if (!codeValide(m_journal, 5) || !journalConnu(m_journal).existe)
                return rejet(QStringLiteral("Le journal '%1' n'existe pas").arg(m_journal));
            // Cannot add to the cache, since the test above has just looked the journal up; the
            // reference is used for the closing date and no longer.
            const JournalConnu& j = journalConnu(m_journal);
            // Date.
            if (date.isValid() && j.moisClos.isValid() && date <= j.moisClos)
                return rejet(
                    QStringLiteral("La date de l'écriture est antérieure à la date de clôture mensuelle du "
                                   "journal %1.")
                        .arg(m_journal));
            // Both ends of the fiscal years are accepted dates, and an end that is not set puts no
            // limit on that side.
            const QDate& debutEx = m_debutExercices;
            const QDate& finEx = m_finExercices;
            if (!date.isValid() || (debutEx.isValid() && date < debutEx) || (finEx.isValid() && date > finEx))
                return rejet(QStringLiteral(
                    "La date de l'écriture n 'est pas comprise dans l'intervalle de l'exercice "
                    "en cours."));
            // Amount.
            if (debit + credit == 0) return rejet(QStringLiteral("Le total de la pièce est nul."));
            // Currency.
            const QString devise
                = m_piece.devise.isEmpty() ? core::dossier().MonnaieDossier : m_piece.devise.toUpper();
            // The rate belongs to the piece's date, which may differ from the line's. A false
            // answer is a failure already described in m_erreur.
            if (!creeDevise(devise, dateFichier(m_piece.date))) return false;
            // Account.
            QString compte = a("COMPTE");
            // ControleNumeroCompte may change `compte`, so the text as read is kept for the
            // message.
            const QString compteLu = compte;
            if (compte.trimmed().size() > 9 || !core::ControleNumeroCompte(compte))
                return rejet(QStringLiteral("Compte %1 non valide").arg(compteLu.trimmed()));
            // An account missing from the chart is no ground for a reject: the import run creates
            // it with a placeholder name, and the check run passes over it.
            if (!creeCompte(compte, QStringLiteral("Compte à définir"))) return false;

            // Voucher: a new one at a piece's first line, once the current one balances, or at
            // another date.
            const bool nouveau = m_premiere || m_voucher.lignes.isEmpty()
                || qRound64(m_voucher.debit * 100) == qRound64(m_voucher.credit * 100)
                || date != m_voucher.date || m_voucher.journal != m_journal;
            // The totals are compared in hundredths because doubles drift: 0.1 + 0.2 differs from
            // 0.3, but both give 30. With a debit of 100 and credits of 60 and 40, the fourth line
            // of the piece finds 10000 on each side and opens a new voucher.
            if (nouveau) {
                // The previous voucher goes out before its place is taken, with the journal, date
                // and piece it was opened with.
                if (!ecritVoucher()) return false;
                m_voucher = Voucher();
                m_voucher.journal = m_journal;
                m_voucher.typeJournal = m_typeJournal;
                m_voucher.date = date;
                m_voucher.devise = devise;
                // A copy, because m_piece already describes the next piece when this voucher is
                // written.
                m_voucher.piece = m_piece;
            }
            // One place is kept free for the balancing line that ecritVoucher may add. Too many
            // lines is a failure, as a voucher cannot be cut in two.
            if (m_voucher.lignes.size() >= entry::LignesMaxParPiece - 1)
                return echec(QStringLiteral("trop de lignes dans une pièce"));
            m_voucher.debit += debit;
            m_voucher.credit += credit;
            // The check run keeps no line, so m_derniereEcrite stays false and the children that
            // follow are passed over.
            if (!m_import) return true;

            LigneLue lue;
            entry::LigneEcriture& l = lue.l;
            entry::InitLigneEcriture(l);
            l.Journal = m_journal;
            l.Date = dateVB(date);
            l.Compte = compte;
            // 1 for a debit and -1 for a credit, the convention that the sums in arrondi() and the
            // tests in echeances() rely on.
            l.Sens = debit != 0 ? 1 : -1;
            l.Montant = vb::Currency::fromDouble(debit != 0 ? debit : credit);
            // The amount in the other currency, left at 0 for a piece in the company's own
            // currency.
            l.devMontant
                = vb::Currency::fromDouble(devise == core::dossier().MonnaieDossier ? 0 : montantDevise);
            l.Reference = reference.left(8);
            l.LibManu = libelle.left(60);
            l.FlEch = a("ECHEANCEGEST").trimmed() == QLatin1String("1");
            l.Qte = nombre(a("QUANTITE"));
            l.Unite = a("UNITE").left(3);
            // The reference points into the cache and is used at once: a later compteConnu call
            // for another account may move or clear the entries.
            const CompteConnu& c = compteConnu(compte);
            l.TxTVA = c.tva;
            // Both are needed: the company's VAT due on encashment and the account's own option.
            l.FlEnc = m_tvaEncaissement && (c.options & (1u << server::ClsCompte::CEnc)) != 0;
            // The lettering code of an account without the lettering option is ignored, and the
            // line is imported without it.
            if (!carLett.isEmpty() && lettrable(compte)) {
                const QString code = codeLettrage(compte, carLett);
                if (code.isEmpty())
                    return echec(QStringLiteral("plus de code de lettrage libre pour le compte %1, ou trop "
                                                "de codes de lettrage dans le fichier")
                                     .arg(compte));
                // The company's code, not the file's: the lines that share a file code on this
                // account receive the same one and so stay lettered together.
                l.CarLett = code;
                l.DateLett = vb::Variant(vb::Now());
                l.TypeLett = QStringLiteral("I");
            }
            m_voucher.lignes.append(lue);
            // From here the VENTILANA, ECHEANCE and ENCAISSEMENT elements that follow attach to
            // this line.
            m_derniereEcrite = true;
            return true;
        }

        // Whether the account letters (its lettering option), asked once per run.
        bool lettrable(const QString& compte) { return optionCompte(compte, server::ClsCompte::CLet); }

        // The account's options and VAT rate, read once per run.
        const CompteConnu& compteConnu(const QString& compte)
        {
            // An account created by the run is not in the preloaded cache, so it is read here with
            // the options and rate its COMPTE element gave it.
            auto it = m_comptesConnus.find(compte);
            if (it == m_comptesConnus.end()) {
                // Clearing the full cache makes earlier references invalid, which is why callers
                // use the answer at once.
                if (m_comptesConnus.size() >= kComptesConnusMax) m_comptesConnus.clear();
                // One reader for the run: its tables are opened once.
                if (!m_lecteurCompte) m_lecteurCompte = std::make_unique<server::ClsCompte>();
                server::ClsCompte& c = *m_lecteurCompte;
                CompteConnu connu;
                // An account that is not found is cached with no option and a zero rate.
                if (c.Existe(compte)) {
                    connu.tva = c.vTva();
                    for (int o = 0; o < server::ClsCompte::NombreOptions; ++o)
                        if (c.option(server::ClsCompte::Option(o))) connu.options |= 1u << o;
                }
                it = m_comptesConnus.insert(compte, connu);
            }
            return *it;
        }
        bool optionCompte(const QString& compte, server::ClsCompte::Option option)
        {
            return (compteConnu(compte).options & (1u << option)) != 0;
        }

        // The analytic lines of a written line: those of the file, else, for an account with the
        // analytic option, its distribution in PlanAna.
        QList<Ventilation> ventilationsDe(const LigneLue& lue)
        {
            // The file's own distribution wins as a whole; it is not completed from PlanAna.
            if (!lue.ventilations.isEmpty()) return lue.ventilations;
            const QString compte = vb::CStr(lue.l.Compte);
            if (!optionCompte(compte, server::ClsCompte::CAna)) return {};
            QList<Ventilation> r;
            dao::Recordset rs = m_q.requete(
                QStringLiteral("PARAMETERS [p0] Text(255); SELECT Code, Pourcent FROM PlanAna WHERE Compte = [p0]"),
                { compte });
            // The percentage times the amount is rounded to whole hundredths: 12.5 % of 99.99
            // gives 1249.875, rounded to 1250, so 12.50. The cap is the one set on the file's
            // analytic lines.
            for (; !rs.Eof() && r.size() < kEnfantsMax; rs.MoveNext())
                r.append({ vb::CStr(rs(0).Value()).trimmed().toUpper(),
                    std::round(core::ValNum(rs(1).Value()) * vb::CDbl(lue.l.Montant)) / 100.0 });
            rs.Close();
            return r;
        }

        // The company's lettering code paired with the file's code for that account: the
        // lettering's next code for the account's first one of the run, then the codes after it.
        QString codeLettrage(const QString& compte, const QString& code)
        {
            // The key joins the account and the file's code, since the same code on two accounts
            // stands for two separate letterings.
            const QString cle = compte + u'\x1f' + code;
            auto it = m_lettrages.find(cle);
            if (it != m_lettrages.end()) return *it;
            // The empty answer means either that the run has reached its limit of pairs or that
            // the account has no code left; the caller's message names both causes.
            if (m_lettrages.size() >= kCodesLettrageMax) return {};
            auto dernier = m_derniersCodes.find(compte);
            // The lettering service is asked once per account. The codes given since may still sit
            // on lines not yet written, so the next one is worked out from the last code handed
            // out and not from the base.
            const QString suivant = dernier == m_derniersCodes.end()
                ? entry::servicesEcritures().CodeLettrageSuivant(compte)
                : entry::CodeSuivant(*dernier);
            if (suivant.isEmpty()) return {};
            m_derniersCodes.insert(compte, suivant);
            m_lettrages.insert(cle, suivant);
            return suivant;
        }

        // Lettering at import (preferences IMPLET01 "O" and IMPLET02 the mode) of a written line of
        // a letterable account in a treasury, miscellaneous or cash journal of the file.
        void lettreALImport(const QString& typeJournal, const entry::LigneEcriture& l)
        {
            // An empty mode, the case when IMPLET01 is not "O", turns the lettering off. The
            // journal type tested below is the file's letter, so "C" counts although such a
            // journal is created as "T".
            if (m_modeLettrage.isEmpty()) return;
            if (typeJournal != QLatin1String("T") && typeJournal != QLatin1String("D")
                && typeJournal != QLatin1String("C"))
                return;
            const QString compte = vb::CStr(l.Compte);
            if (!lettrable(compte)) return;
            const QString reference = vb::CStr(l.Reference);
            // The first letter alone decides. R and S each make one call, with 1 and 0; F tries 1
            // and then 0 if that fails, D the reverse. Another letter does nothing.
            const QChar mode = m_modeLettrage.at(0);
            if (mode == u'R')
                entry::LettrageReference(1, compte, reference);
            else if (mode == u'S')
                entry::LettrageReference(0, compte, reference);
            else if (mode == u'F') {
                if (!entry::LettrageReference(1, compte, reference))
                    entry::LettrageReference(0, compte, reference);
            } else if (mode == u'D') {
                if (!entry::LettrageReference(0, compte, reference))
                    entry::LettrageReference(1, compte, reference);
            }
        }

        // The line that balances a voucher whose debits exceed its credits by `ecart` hundredths
        // (negative: the reverse).
        static LigneLue ligneRegularisation(const Voucher& v, const QString& compte, qint64 ecart)
        {
            LigneLue lue;
            entry::InitLigneEcriture(lue.l);
            lue.l.Journal = v.journal;
            lue.l.Date = dateVB(v.date);
            lue.l.Compte = compte;
            // A difference of 1250, debits too high by 12.50, gives a credit line of 12.50; a
            // difference of -300 gives a debit line of 3.00.
            lue.l.Sens = ecart > 0 ? -1 : 1;
            lue.l.Montant = vb::Currency::fromDouble(std::abs(ecart) / 100.0);
            lue.l.LibManu = QStringLiteral("Ecriture de régularisation");
            return lue;
        }

        // A voucher in another currency whose amounts in the company's currency do not balance:
        // a line for the difference on the euro rounding account for a currency of the euro zone,
        // else the last line takes the difference off its amount.
        bool arrondi(Voucher& v)
        {
            if (v.devise.isEmpty() || v.devise == core::dossier().MonnaieDossier || v.lignes.isEmpty()) return true;
            // The difference is worked out from the lines themselves, in whole hundredths with
            // credits counted as negative, so a completing line added just before is included.
            qint64 ecart = 0;
            for (const LigneLue& l : v.lignes)
                ecart += qRound64(vb::CDbl(l.l.Montant) * 100) * (vb::CLng(l.l.Sens) == 1 ? 1 : -1);
            if (ecart == 0) return true;
            const vb::Variant deviseIn = m_q.valeur(
                QStringLiteral("PARAMETERS [p0] Text(255); SELECT DeviseIn FROM DeviseE WHERE Code = [p0]"),
                { v.devise });
            // A currency without a value in this column counts as outside the euro zone.
            const bool zoneEuro = !deviseIn.isNull() && !deviseIn.isEmpty() && vb::CBool(deviseIn);
            if (zoneEuro) {
                QString compte = company::CompteArrondiEuro();
                // Also puts the account number in the company's form before it is created and used
                // on the line.
                if (!core::ControleNumeroCompte(compte)) return echec(QStringLiteral("compte d'arrondi %1 non valide").arg(compte));
                company::CreeCompteArrondi(compte);
                // A copy: the append below may move the lines, and a reference to the last one with them.
                const vb::Variant reference = v.lignes.last().l.Reference;
                v.lignes.append(ligneRegularisation(v, compte, ecart));
                v.lignes.last().l.Reference = reference;
            } else {
                entry::LigneEcriture& l = v.lignes.last().l;
                const qint64 signe = vb::CLng(l.Sens) == 1 ? 1 : -1;
                // With debits of 50.02 and a last line of 50.00 at credit, the difference is 2:
                // -5000 - 2 gives -5002, so the line becomes a credit of 50.02.
                const qint64 corrige = qRound64(vb::CDbl(l.Montant) * 100) * signe - ecart;
                // A difference larger than the line's own amount carries it past zero, and the
                // line then changes side.
                l.Sens = corrige < 0 ? -1 : 1;
                l.Montant = vb::Currency::fromDouble(std::abs(corrige) / 100.0);
            }
            return true;
        }

        // The due dates and payments of a written line, handed to the separate financial module
        // for a customer or supplier account with the due-date option.
        bool echeances(const LigneLue& lue, const entry::LigneEcriture& ecrite, const QString& devise)
        {
            entry::ModuleFinancier& module = entry::moduleFinancier();
            // Without the link to the financial module the import goes on without the due dates;
            // the user is told once per run and not for each line.
            if (!module.Lie()) {
                if (!m_lienSignale) company::ErreurLienFinancier(true);
                m_lienSignale = true;
                return true;
            }
            const QString compte = vb::CStr(ecrite.Compte);
            server::ClsCompte c;
            c.SetMessage(false);
            // An account without the due-date option has the due dates of its lines dropped
            // without an error.
            if (!c.Init(compte, server::ModeLecture) || !c.option(server::ClsCompte::CEch)) return true;
            const bool client = (c.vAttribut() & server::ClsCompte::BitClient) != 0;
            const bool fournisseur = (c.vAttribut() & server::ClsCompte::BitFournisseur) != 0;
            if (!client && !fournisseur) return true;
            // An account marked as both customer and supplier is treated as a customer.
            const QString genre = client ? entry::GenreClient : entry::GenreFournisseur;
            // The company's default payment mode, from P13 for customers and P14 for suppliers, or
            // "C" when the preference is empty.
            QString defaut = company::GetPref(client ? QStringLiteral("P13") : QStringLiteral("P14")).trimmed();
            if (defaut.isEmpty()) defaut = QStringLiteral("C");
            const double signe = vb::CLng(ecrite.Sens) == 1 ? 1 : -1;
            // A credit on a customer or a debit on a supplier settles a debt and is sent as a
            // payment; the other side creates one and is sent as a due date.
            const bool reglement = (client && signe < 0) || (fournisseur && signe > 0);
            for (const EcheanceLue& e : lue.echeances) {
                // An entry without a readable date or with a zero amount is passed over.
                if (!e.date.isValid() || e.montant == 0) continue;
                bool ok = false;
                if (reglement) {
                    entry::ReglementFinancier r;
                    r.numEcr = ecrite.Numero;
                    r.genre = genre;
                    r.avoir = e.avoir;
                    r.modeP = e.mode.isEmpty() ? defaut : e.mode;
                    r.codeDev = devise;
                    r.libelle = e.libelle.isEmpty() ? vb::CStr(ecrite.LibManu) : e.libelle;
                    r.refDoc = vb::CStr(ecrite.Reference);
                    r.compte = compte;
                    // The file gives one date, which serves as the three dates of the payment.
                    r.dateR = r.dateE = r.dateA = dateVB(e.date);
                    r.mtDev = e.montant;
                    ok = module.EcritReglement(r);
                } else {
                    entry::EcheanceFinanciere ech;
                    ech.numEcr = ecrite.Numero;
                    ech.genre = genre;
                    ech.dateE = dateVB(e.date);
                    ech.dateP = ecrite.Date;
                    ech.libelle = e.libelle.isEmpty() ? vb::CStr(ecrite.LibManu) : e.libelle;
                    // The mode is sought in the file, then in the account's CodeRgl, then in the
                    // default. A payment, above, goes from the file straight to the default.
                    const QString codeRgl = c.tiers(server::ClsCompte::CodeRgl).trimmed();
                    ech.modeP = !e.mode.isEmpty() ? e.mode : !codeRgl.isEmpty() ? codeRgl : defaut;
                    ech.mtDev = e.montant;
                    ech.codeDev = devise;
                    ech.compte = compte;
                    ech.refDoc = vb::CStr(ecrite.Reference);
                    ok = module.EcritEcheance(ech);
                }
                // A refusal by the module is a failure of the whole run: answering false here has
                // the import transaction cancelled.
                if (!ok)
                    return echec(QStringLiteral("le module financier a refusé l'échéance du compte %1 : %2")
                                     .arg(compte, module.Meserreur()));
            }
            return true;
        }

        // Completes and writes the voucher under way (import run).
        bool ecritVoucher()
        {
            // The voucher is taken out of m_voucher before the work starts, so a second call, or
            // one after a failure, finds nothing to write again. m_derniereEcrite falls with it,
            // as there is no last line left for a child element.
            Voucher v = std::move(m_voucher);
            m_voucher = Voucher();
            m_derniereEcrite = false;
            if (!m_import || v.lignes.isEmpty()) return m_erreur.isEmpty();
            // Completion, under preference E20: the difference on the journal's suspense account
            // (that of preference J10 when the journal has none).
            const qint64 ecart = qRound64(v.debit * 100) - qRound64(v.credit * 100);
            // Read again from the cache by the voucher's own journal, since m_journal may have
            // moved on.
            QString attente = journalConnu(v.journal).attente;
            if (attente.isEmpty()) attente = m_attenteDefaut;
            // With debits of 120 and credits of 100 the difference is 2000, and a credit line of
            // 20.00 goes on the suspense account. Without E20 or a suspense account the voucher
            // goes on with its difference.
            if (ecart != 0 && !attente.isEmpty() && m_completion) {
                QString compte = attente;
                if (core::ControleNumeroCompte(compte)
                    && creeCompte(compte, QStringLiteral("Compte à définir"))) {
                    v.lignes.append(ligneRegularisation(v, compte, ecart));
                }
            }
            // Comes after the completion, so that it finds no difference when that line has
            // settled it, and before the copy below, so that the corrected amounts are the ones
            // written.
            if (!arrondi(v)) return false;
            entry::EntetePiece e;
            entry::InitEntetePiece(e);
            e.Journal = v.journal;
            e.Date = dateVB(v.date);
            e.LibPiece = v.piece.libelle.left(60);
            e.Devise = v.devise;
            // A transfer from another program and a file import share this code; the header tells
            // them apart.
            e.OrigineCreation
                = m_appelant.Transfert ? QStringLiteral("Transfert comptable") : QStringLiteral("Import");
            e.SessionCreation = m_appelant.Session;
            e.OrigineLogiciel = m_emetteur;
            e.OrigineDossier = m_codeDossier;
            e.OrigineTypePiece = v.piece.typeOrigine;
            e.OrigineIdentDGI = v.piece.dgiOrigine;
            e.Origineinfo = v.piece.infoOrigine;
            // A plain list for EcritPiece, in the same order as v.lignes: the loop below pairs the
            // two by index to bring each written number back to its line's children.
            QList<entry::LigneEcriture> lignes;
            lignes.reserve(v.lignes.size());
            for (const LigneLue& l : v.lignes)
                lignes.append(l.l);
            if (!entry::EcritPiece(e, lignes))
                return echec(QStringLiteral("la pièce du %1 du journal %2 n'a pas pu être écrite")
                                 .arg(v.date.toString(QStringLiteral("dd/MM/yyyy")), v.journal));
            // The balancing lines are in both lists too, so they count in m_importees, which can
            // exceed the number of lines of the file.
            for (int i = 0; i < v.lignes.size() && i < lignes.size(); ++i) {
                const LigneLue& lue = v.lignes[i];
                const long numero = lignes[i].Numero;
                // The rows below are tied to the entry by its number, so a line left without one
                // is passed over and not counted.
                if (numero == 0) continue;
                ++m_importees;
                lettreALImport(v.typeJournal, lignes[i]);
                // Written here and not when the VENTILANA was read, because EcrAna needs the
                // number of the entry.
                if (const QList<Ventilation> lues = ventilationsDe(lue); !lues.isEmpty()) {
                    // Rows already there for this entry are removed, so that it ends up with just
                    // the distribution inserted below.
                    m_q.execute(
                        QStringLiteral("PARAMETERS [p0] Long; DELETE FROM EcrAna WHERE NumEcr = [p0]"),
                        { numero });
                    // Under ANA100 the amounts never exceed the line's, the rest on ANAP's post.
                    const QList<Ventilation> ventilations = m_ana100
                        ? ventilationsA100(lues, vb::CDbl(lue.l.Montant),
                              m_posteReste)
                        : lues;
                    for (const Ventilation& va : ventilations) {
                        // An amount that rounds to zero gives no row, such as one that
                        // ventilationsA100 cut to nothing because the line was already used up.
                        if (qRound64(va.montant * 100) == 0) continue;
                        // A post that a line uses but the file did not declare is created with a
                        // placeholder name.
                        creePoste(va.poste, QStringLiteral("Nom à définir"));
                        // The number runs on from line to line and goes from 999 back to 0, which
                        // makes 1000 values. An entry has at most 999 analytic lines plus one for
                        // the rest, so no number comes twice within it.
                        m_lig = m_lig >= 999 ? 0 : m_lig + 1;
                        m_q.execute(
                            QStringLiteral(
                                "PARAMETERS [p0] Long, [p1] Long, [p2] Currency, [p3] DateTime, [p4] Long, "
                                "[p5] Text(255), [p6] Text(255), [p7] Text(255), [p8] Text(255), [p9] "
                                "Text(255); "
                                "INSERT INTO EcrAna (NumEcr, Lig, Montant, [Date], Sens, Signe, Journal, "
                                "Code, "
                                "LibManu, Reference, Compte) VALUES ([p0], [p1], [p2], [p3], [p4], 1, [p5], "
                                "[p6], [p7], [p8], [p9])"),
                            { numero, m_lig, vb::Variant(vb::Currency::fromDouble(va.montant)), lue.l.Date,
                                lue.l.Sens, v.journal, va.poste, lue.l.LibManu, lue.l.Reference,
                                lue.l.Compte });
                    }
                    // Marks the entry as having analytic lines; it is not done for a line without
                    // a distribution.
                    m_q.execute(
                        QStringLiteral(
                            "PARAMETERS [p0] Long; UPDATE Ecritures SET FlAna = True WHERE Numero = [p0]"),
                        { numero });
                }
                // The due dates take the line as written, with its number and the side and amount
                // that arrondi() may have changed.
                if (!lue.echeances.isEmpty() && !echeances(lue, lignes[i], v.devise)) return false;
                if (lue.encaissement) {
                    const Encaissement& en = *lue.encaissement;
                    // As for the analytic rows, the old record goes first, so that the entry keeps
                    // a single one.
                    m_q.execute(
                        QStringLiteral(
                            "PARAMETERS [p0] Long; DELETE FROM TVAEncaissement WHERE NumeroEcriture = [p0]"),
                        { numero });
                    // A date the file does not give, or gives badly, is stored as Null; the texts
                    // are cut to 8, 9, 60 and 1 characters.
                    m_q.execute(
                        QStringLiteral(
                            "PARAMETERS [p0] Long, [p1] Text(255), [p2] Text(255), [p3] DateTime, "
                            "[p4] DateTime, [p5] Text(255), [p6] Currency, [p7] Text(255); "
                            "INSERT INTO TVAEncaissement (NumeroEcriture, Reference, Compte, DateTVA, "
                            "DateDoc, Libelle, Montant, TypeDoc) VALUES ([p0], [p1], [p2], [p3], [p4], "
                            "[p5], [p6], [p7])"),
                        { numero, en.reference.left(8), en.compte.trimmed().left(9),
                            en.dateTva.isValid() ? dateVB(en.dateTva) : vb::Variant(vb::Null),
                            en.dateDoc.isValid() ? dateVB(en.dateDoc) : vb::Variant(vb::Null),
                            en.libelle.left(60), vb::Variant(vb::Currency::fromDouble(en.montant)),
                            en.typeDoc.left(1) });
                }
            }
            return true;
        }

        bool m_import;
        // Held by reference, like the list of rejects: both must outlive this object, which
        // passe() ensures by keeping it as a local variable.
        ImportECX& m_appelant;
        QList<RejetECX>& m_rejets;
        Requetes m_q;
        QDate m_debutExercices, m_finExercices; // the open fiscal years, read once
        int m_ligneFichier = 0;
        // The context left by the elements above the current one. m_compteCourant is empty when
        // the last COMPTE was skipped, and its address is then skipped too.
        QString m_emetteur, m_codeDossier, m_journal, m_typeJournal, m_compteCourant;
        QHash<QString, CompteConnu> m_comptesConnus; // per run
        bool m_tvaEncaissement = false; // the company's VAT is due on encashment
        std::unique_ptr<server::ClsCompte> m_lecteurCompte, m_createurCompte;
        Piece m_piece;
        // m_premiere: no line of the current piece has been handled yet. m_derniereEcrite: the
        // last LIGNE was kept in m_voucher, so last() exists and its children may join it.
        bool m_premiere = false, m_derniereEcrite = false;
        Voucher m_voucher;
        QHash<QString, JournalConnu> m_journaux;
        // The post codes already looked up, the currency and date pairs already handled, and the
        // accounts known to exist. They spare queries, and losing an entry does not change the
        // result.
        QSet<QString> m_postes, m_devises, m_comptes;
        // The first gives the company's code for an account and file code pair, the second the
        // last code handed out per account. Unlike the other caches these must not be emptied
        // during a run: the lines of one lettering would receive different codes.
        QHash<QString, QString> m_lettrages, m_derniersCodes;
        QString m_modeLettrage; // IMPLET02 when IMPLET01 is "O"
        bool m_completion = false; // E20
        QString m_attenteDefaut; // J10
        bool m_ana100 = false; // ANA100
        QString m_posteReste; // ANAP
        QString m_posteDivers; // the file's default post, created by the run
        long m_traitees = 0, m_importees = 0, m_comptesCrees = 0;
        int m_lig = 0;
        bool m_lienSignale = false;
        // Empty as long as nothing has failed. The walk also ends normally when element() answers
        // false, so passe() reads this text to tell a stop from a success.
        QString m_erreur;
    };

} // namespace

// Walks the elements in file order and checks the place of each before the callback sees it. False
// means that the file itself is refused. A callback that answers false ends the walk with true and
// an empty reason, so the caller must keep its own reason for stopping.
bool LitElementsECX(const QString& chemin,
    const std::function<bool(const QString& element, int ligne, const AttributImportECX& attribut)>& element,
    QString& raison)
{
    raison.clear();
    const QFileInfo info(chemin);
    auto refuse = [&](const QString& quoi) {
        raison = QStringLiteral("Fichier %1, %2").arg(chemin, quoi);
        return false;
    };
    if (!info.exists()) return refuse(QStringLiteral("introuvable."));
    if (info.size() > kTailleMaxECX) return refuse(QStringLiteral("trop volumineux (plus de 2 Go)."));
    // Declared before the reader, and so destroyed after it: the reader reports its errors to this
    // object as long as it lives.
    ErreursXML erreurs;
    // XML_PARSE_NONET keeps libxml2 from going to the network for a DTD or an entity named in the
    // file. The file is read as it is walked, not loaded as a whole tree.
    std::unique_ptr<xmlTextReader, LibereLecteur> lecteur(
        xmlReaderForFile(QFile::encodeName(chemin).constData(), nullptr, XML_PARSE_NONET));
    if (!lecteur) return refuse(QStringLiteral("illisible."));
    xmlTextReaderPtr l = lecteur.get();
    erreurs.suit(l, chemin);
    // Filled by the attribute reader below with the name of an attribute over the limit. That
    // function can only answer a text, so the refusal is made once the callback has returned.
    QString trop;
    // Reads the element the reader stands on, so the function is valid during the callback only. A
    // missing attribute and an empty one both come back as an empty text.
    const AttributImportECX attribut = [l, &trop](const char* nom) {
        // The value read in place when the element holds it as one text (the usual case),
        // otherwise as the reader gives it (entities, values a DTD defaults).
        const xmlNodePtr courant = xmlTextReaderCurrentNode(l);
        if (courant && courant->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr a = courant->properties; a; a = a->next) {
                // An attribute with a namespace prefix is not taken for the plain one of the same
                // name.
                if (a->ns || !xmlStrEqual(a->name, reinterpret_cast<const xmlChar*>(nom))) continue;
                const xmlNode* c = a->children;
                // Several child nodes, or one that is not text, mean that the value holds an
                // entity; the reader below then puts it together.
                if (c && (c->type != XML_TEXT_NODE || c->next)) break;
                const char* v = c && c->content ? reinterpret_cast<const char*>(c->content) : "";
                const int taille = int(qstrlen(v));
                // The length is counted in UTF-8 bytes, before the text is decoded.
                if (taille <= kAttributMaxECX) return QString::fromUtf8(v, taille);
                trop = QString::fromLatin1(nom);
                return QString();
            }
        }
        // This call returns a copy that belongs to the caller, hence the xmlFree below, which is
        // reached for an oversized value too.
        xmlChar* v = xmlTextReaderGetAttribute(l, reinterpret_cast<const xmlChar*>(nom));
        if (!v) return QString();
        const int n = xmlStrlen(v);
        QString t;
        if (n > kAttributMaxECX)
            trop = QString::fromLatin1(nom);
        else
            t = QString::fromUtf8(reinterpret_cast<const char*>(v), n);
        xmlFree(v);
        return t;
    };
    // The names of the open elements, from the root to the current one.
    QStringList pile;
    int r = 1;
    // The reader answers 1 for a node, 0 at the end of the file and a negative number on an error,
    // which is told apart after the loop.
    while ((r = xmlTextReaderRead(l)) == 1) {
        if (xmlTextReaderNodeType(l) != XML_READER_TYPE_ELEMENT) continue;
        const xmlNodePtr noeud = xmlTextReaderCurrentNode(l);
        // The node's own line is preferred; the parser may already have read further ahead, so its
        // position serves only when the node has no line number.
        const long ligneNoeud = noeud ? xmlGetLineNo(noeud) : -1;
        const int ligne = ligneNoeud > 0 ? int(ligneNoeud) : xmlTextReaderGetParserLineNumber(l);
        const char* nomLu = reinterpret_cast<const char*>(xmlTextReaderConstName(l));
        const ElementConnu* connu = elementECX(nomLu);
        const QString nom = connu ? connu->texte : QString::fromUtf8(nomLu);
        const int profondeur = xmlTextReaderDepth(l);
        const char* parent = connu ? connu->parent : nullptr;
        // An element deeper than the stack would have a parent that was never recorded.
        if (profondeur < 0 || profondeur > pile.size())
            return refuse(QStringLiteral("ligne %1 : élément %2 mal placé.").arg(ligne).arg(nom));
        // End tags are not followed: the depth tells what has been closed. After ECX, JOURNAL,
        // PIECE and LIGNE, another LIGNE at depth 3 cuts the stack to three names, and its parent
        // is PIECE again.
        pile.resize(profondeur);
        const QString parentLu = pile.isEmpty() ? QString() : pile.last();
        // Refuses both an element missing from the table, whose parent is null, and a known one in
        // the wrong place. The callback has not seen it yet.
        if (!parent || parentLu != QLatin1String(parent))
            return refuse(
                QStringLiteral("ligne %1 : élément %2 inattendu%3.")
                    .arg(ligne)
                    .arg(nom, parentLu.isEmpty() ? QString() : QStringLiteral(" dans %1").arg(parentLu)));
        pile.append(nom);
        // An attribute that is too long is tested before the callback's answer, so the file is
        // refused with that reason even when the callback stopped because the value came back
        // empty.
        const bool suite = element(nom, ligne, attribut);
        if (!trop.isEmpty())
            return refuse(
                QStringLiteral("ligne %1 : l'attribut %2 de %3 dépasse 64 Ko.").arg(ligne).arg(trop, nom));
        if (!suite) return true;
    }
    // A malformed file is noticed only when the walk reaches the fault, so the callback has
    // already received the elements before it; the import undoes their effect by its transaction.
    if (r != 0) return refuse(erreurs.premiere().isEmpty() ? QStringLiteral("mal formé.") : erreurs.premiere() + u'.');
    return true;
}

// Counts the pieces and lines, and by reading the file to its end also shows whether its structure
// holds before a run starts.
bool ImportECX::Compte(const QString& fichier, QString* raison)
{
    m_pieces = m_lignes = 0;
    QString r;
    const bool ok = LitElementsECX(
        fichier,
        [this](const QString& nom, int, const AttributImportECX&) {
            if (nom == QLatin1String("PIECE"))
                ++m_pieces;
            else if (nom == QLatin1String("LIGNE"))
                ++m_lignes;
            return true;
        },
        r);
    if (raison) *raison = r;
    return ok;
}

// A run without writing: m_rejets receives the lines that the import would refuse. True means that
// the file could be read through, even when there are rejects.
bool ImportECX::Verifie(const QString& fichier, QString* raison)
{
    return passe(fichier, false, raison);
}

namespace {

    bool ecritCumuls(entry::CumulsDifferes& cumuls, const QString& fichier, QString* raison)
    {
        bool ok = false;
        // An exception is turned into a plain false, so that Importe cancels the transaction and
        // gives the user the message below.
        try {
            ok = cumuls.ecrit();
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok && raison)
            *raison = QStringLiteral("Fichier %1 : les totaux des comptes et des journaux n'ont pas pu être "
                                     "écrits ; rien n'a été importé.")
                          .arg(fichier);
        return ok;
    }

} // namespace

bool ImportECX::Importe(const QString& fichier, QString* raison)
{
    // Opened before anything is read from the company, so that the checks and the writes of the
    // run see the same state.
    company::TransactionPoste t;
    if (!t.debutee()) {
        if (raison)
            *raison
                = QStringLiteral("L'import n'a pas pu commencer : la base est occupée par un autre poste.");
        return false;
    }
    // The journal and account totals of the whole run, written once at its end inside the same
    // transaction: other workstations see the vouchers and their totals together or not at all.
    entry::CumulsDifferes cumuls;
    // The totals are written only when the pass has succeeded; when either step fails, the
    // vouchers and the totals go together.
    if (!passe(fichier, true, raison) || !ecritCumuls(cumuls, fichier, raison)) {
        t.annule();
        // The counts are put back to zero because the rows they stand for no longer exist;
        // m_traitees keeps the number of lines read.
        m_importees = 0;
        m_comptesCrees = 0;
        return false;
    }
    // A commit that fails is reported like a cancelled run, with the counts cleared again.
    if (!t.valide(true)) {
        if (raison) *raison = QStringLiteral("L'import n'a pas pu être enregistré : rien n'a été écrit.");
        m_importees = 0;
        m_comptesCrees = 0;
        return false;
    }
    // The preferences lie outside the transaction: the default post is named once the posts
    // are in.
    if (!m_posteDivers.isEmpty()) company::PutPref(QStringLiteral("ANAP"), m_posteDivers);
    return true;
}

// The common body of the check and the import. It does not open or close a transaction: that is
// left to Importe.
bool ImportECX::passe(const QString& fichier, bool import, QString* raison)
{
    m_rejets.clear();
    m_traitees = m_importees = m_comptesCrees = 0;
    m_passeImport = import;
    // Asked with 0 before the file is opened, so that the caller can stop a run that has not
    // begun.
    if (Continuer && !Continuer(0)) {
        if (raison) *raison = QStringLiteral("L'import a été interrompu.");
        return false;
    }
    Passe p(import, *this, m_rejets);
    QString r;
    bool ok = false;
    try {
        ok = LitElementsECX(
            fichier,
            [&p](const QString& nom, int ligne, const AttributImportECX& a) {
                return p.element(nom, ligne, a);
            },
            r);
        // The last voucher has no following line to push it out, so it is written here, and only
        // when the walk came to its end without a failure. What termine() may report is picked up
        // from erreur() below.
        if (ok && p.erreur().isEmpty()) p.termine();
    } catch (const std::exception& e) {
        // Exceptions stop here and become a false answer with a reason, so that Importe goes on to
        // cancel its transaction.
        r = QStringLiteral("Fichier %1 : %2").arg(fichier, QString::fromUtf8(e.what()));
        ok = false;
    } catch (...) {
        r = QStringLiteral("Fichier %1 : erreur inattendue.").arg(fichier);
        ok = false;
    }
    // A walk stopped by Passe still comes back as true from LitElementsECX; the failure is read
    // from erreur() instead.
    if (ok && !p.erreur().isEmpty()) {
        ok = false;
        // A failure that names its line becomes "Fichier x.ecx, ligne 12 : ..."; the message of an
        // interruption, which does not start with that word, is shown alone.
        r = p.erreur().startsWith(QLatin1String("ligne"))
            ? QStringLiteral("Fichier %1, %2.").arg(fichier, p.erreur())
            : p.erreur();
    }
    // Copied out after a failure as well, before the Passe disappears; Importe then clears the
    // counts that no longer apply.
    m_traitees = p.traitees();
    m_importees = p.importees();
    m_comptesCrees = p.comptesCrees();
    m_posteDivers = p.posteDivers();
    if (raison) *raison = r;
    return ok;
}

// The answer is a French label that callers also compare as a result code: "Fichier non trouvé"
// and "Fichier non reconnu" must stay the same texts here, in TexteTypeFichier and in
// fichierLisible. `greffon` stays empty unless a plug-in has to convert the file.
QString IdentifieFichierECX(const QString& chemin, const QString& dossierGreffons, QString* greffon)
{
    if (greffon) greffon->clear();
    if (chemin.isEmpty()) return {};
    if (!QFileInfo(chemin).isFile()) return QStringLiteral("Fichier non trouvé");
    MoteurEchange& m = moteur();
    // The ECX format is tried first, so a file the engine reads itself is not offered to the
    // plug-ins.
    if (m.IsFileImportByEcx(chemin)) return QStringLiteral("Format ECX");
    if (dossierGreffons.isEmpty()) return QStringLiteral("Fichier non reconnu");
    const QDir dossier(dossierGreffons);
    // The plug-ins are asked in the order of their names and the first one that accepts the file
    // is used, so the names settle the choice when several could read it.
    for (const QString& nom : dossier.entryList({ QStringLiteral("qor*.so") }, QDir::Files, QDir::Name)) {
        const QString g = dossier.filePath(nom);
        if (!m.IsFileImportBy(g, chemin)) continue;
        // The name may be followed by a zero character and further content; the part before the
        // first one is kept.
        const QString libelle = m.GetNomLongImp(g).section(QChar(0), 0, 0).trimmed();
        // A plug-in that accepts the file but gives no name ends the search as not recognised; the
        // following ones are not tried.
        if (libelle.isEmpty()) return QStringLiteral("Fichier non reconnu");
        if (greffon) *greffon = g;
        return libelle;
    }
    return QStringLiteral("Fichier non reconnu");
}

QString TexteTypeFichier(const QString& libelle)
{
    if (libelle == QStringLiteral("Fichier non trouvé"))
        return QStringLiteral(
            "Ce fichier n'a pas été trouvé, vérifiez qu'il est bien présent à l'endroit spécifié.");
    if (libelle == QLatin1String("Fichier non reconnu"))
        return QStringLiteral("Ce fichier n'a pas été reconnu, vous ne pouvez pas l'intégrer par ce module.");
    return QStringLiteral("Ce fichier a été reconnu comme étant de format : ") + libelle;
}

// The whole import as the user starts it. False with an empty m_raison means that the user
// declined after seeing the rejects; other refusals made here leave their reason in it.
bool ImportECX::Importer(const QString& chemin, bool verification)
{
    m_raison.clear();
    m_typeFichier.clear();
    m_pieces = m_lignes = m_traitees = m_importees = m_comptesCrees = 0;
    m_rejets.clear();
    const QString source = QFileInfo(chemin).absoluteFilePath();
    if (!QFileInfo(source).isFile()) {
        m_raison = QStringLiteral("Ce fichier n'a pas été trouvé !");
        return false;
    }
    // The run's own folder: the converted file and the report, never beside the source.
    QTemporaryDir prive;
    if (!prive.isValid()) {
        m_raison = QStringLiteral("Impossible de créer le dossier temporaire de l'import.");
        return false;
    }
    // From here on the ECX file is read, converted or not; `source` is the file the user chose and
    // is not modified here.
    const QString fichier = fichierLisible(source, prive.path());
    if (fichier.isEmpty()) return false;
    // Sets the totals of pieces and lines and refuses a badly built file before the check or the
    // import.
    if (!Compte(fichier, &m_raison)) return false;
    if (verification) {
        // A file that cannot be read through stops here; rejects alone do not, and the user is
        // asked about them below.
        if (!Verifie(fichier, &m_raison)) return false;
        if (!m_rejets.isEmpty()) {
            const QString rapport = prive.filePath(QStringLiteral("rejets.xml"));
            if (!EcritRapportRejets(m_rejets, rapport)) {
                m_raison = QStringLiteral("Impossible d'écrire le rapport des rejets %1.").arg(rapport);
                return false;
            }
            // The report lies in the temporary folder, which is removed when this method returns,
            // so the display has to be finished with the file by then.
            if (MontreRejets) MontreRejets(rapport);
            const int r = core::MsgBoite(
                QStringLiteral(
                    "?#Les écritures rejetées ne seront pas intégrées.@Voulez-vous lancer l'intégration ?"),
                QStringLiteral("Import d'écritures"), QStringLiteral("&Oui;&Non"));
            // Only the first button goes on. The check has written nothing, so there is nothing to
            // undo.
            if (r != 1) return false;
        }
    }
    // The file is walked again from the start: passe() clears the rejects of the check and finds
    // them anew, so they are skipped here and counted in the status.
    return Importe(fichier, &m_raison);
}

// Gives a path to an ECX file: the source itself, or its conversion in the folder `prive`. An
// empty answer means that m_raison has been filled.
QString ImportECX::fichierLisible(const QString& source, const QString& prive)
{
    QString greffon;
    const QString libelle = IdentifieFichierECX(source, DossierGreffons, &greffon);
    m_typeFichier = TexteTypeFichier(libelle);
    if (libelle == QLatin1String("Fichier non reconnu") || libelle == QStringLiteral("Fichier non trouvé")) {
        m_raison = m_typeFichier;
        return {};
    }
    if (greffon.isEmpty()) return source;
    const QString fichier
        = QDir(prive).filePath(QStringLiteral("ecxtmp%1.ecx").arg(core::programme().NumPoste));
    // The converter's answer is not enough: the converted file must really be there before its
    // path is handed on.
    if (!moteur().ConvertFile2Ecx(greffon, source, fichier) || !QFileInfo(fichier).isFile()) {
        m_raison = QStringLiteral("Le fichier %1 n'a pas pu être converti au format ECX.").arg(source);
        const QString raison = moteur().ErreurConversion();
        if (!raison.isEmpty()) m_raison += u'\n' + raison;
        return {};
    }
    return fichier;
}

// Writes a small report on a file to `cible` without importing it. It shares the identification,
// conversion and counting steps with Importer and leaves the company's entries alone.
bool ImportECX::GetInfosECX(const QString& chemin, const QString& cible)
{
    m_raison.clear();
    m_pieces = m_lignes = 0;
    if (chemin.isEmpty()) return false;
    const QString source = QFileInfo(chemin).absoluteFilePath();
    if (!QFileInfo(source).isFile()) {
        m_raison = QStringLiteral("Ce fichier n'a pas été trouvé !");
        core::MsgBoite(m_raison);
        return false;
    }
    QTemporaryDir prive;
    if (!prive.isValid()) {
        m_raison = QStringLiteral("Impossible de créer le dossier temporaire de l'import.");
        return false;
    }
    const QString fichier = fichierLisible(source, prive.path());
    if (fichier.isEmpty() || !Compte(fichier, &m_raison)) return false;
    // The size is that of the user's file, not of its conversion, in whole units of 1024 bytes
    // rounded down: 2500 bytes show as 2 ko.
    const QList<QList<vb::Variant>> lignes {
        { QStringLiteral("Informations"), QStringLiteral("Valeurs") },
        { QStringLiteral("Fichier"), chemin },
        { QStringLiteral("Taille du fichier"), QStringLiteral("%1 ko").arg(QFileInfo(source).size() / 1024) },
        { QStringLiteral("Nombre de pièces"), QStringLiteral("%1 pièces comptables").arg(m_pieces) },
        { QStringLiteral("Nombre de lignes"), QStringLiteral("%1 écritures comptables").arg(m_lignes) },
    };
    try {
        print::DocumentXMLTableau(lignes, true).Save(cible);
    } catch (const vb::Erreur& e) {
        m_raison = QStringLiteral("Le rapport %1 n'a pas pu être écrit : %2").arg(cible, e.description());
        return false;
    }
    return true;
}

QString ImportECX::Statut() const
{
    // The first number includes the rejected lines: 100 lines with 3 rejects read "100 écritures
    // traitées, 3 rejets".
    return QStringLiteral("Import terminé : %1 écritures traitées, %2 rejets.")
        .arg(m_traitees)
        .arg(m_rejets.size());
}

bool EcritRapportRejets(const QList<RejetECX>& rejets, const QString& fichier)
{
    // The heading announces windows-1252, so the text must be converted to that encoding when it
    // is written at the end.
    QString x = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<RAPPORT><ENTETE><TITRE>Rapport "
        "d'intégration : Ecritures rejetées</TITRE></ENTETE>");
    bool ouvert = false;
    QString precedent;
    bool premier = true;
    for (const RejetECX& r : rejets) {
        if (r.Cause.isEmpty()) continue;
        // A block is opened whenever the journal changes from the reject before. The list is in
        // file order and is not sorted, so a journal met twice in the file gets two blocks.
        if (premier || r.Journal != precedent) {
            if (ouvert) x += QStringLiteral("</JOURNAL>");
            x += QStringLiteral("<JOURNAL><CODE>%1</CODE>").arg(EchappeXML(r.Journal));
            ouvert = true;
        }
        // Without this flag a first reject whose journal code is empty would equal the empty
        // `precedent`, and its entry would be written outside a JOURNAL element.
        premier = false;
        precedent = r.Journal;
        x += QStringLiteral("<ECRITURE>");
        const std::pair<const char*, const QString*> elements[]
            = { { "Cause", &r.Cause }, { "Référence", &r.Reference }, { "Date", &r.Date },
                  { "Libellé", &r.Libelle }, { "Débit", &r.Debit }, { "Crédit", &r.Credit } };
        for (const auto& [id, valeur] : elements)
            x += QStringLiteral("<ELEMENT><ID>%1</ID><VALEUR>%2</VALEUR></ELEMENT>")
                     .arg(QString::fromUtf8(id), EchappeXML(*valeur));
        x += QStringLiteral("</ECRITURE>");
    }
    // An empty list still gives a well-formed report: this opens the JOURNAL element that the next
    // line closes.
    if (!ouvert) x += QStringLiteral("<JOURNAL><CODE>Aucun rejet</CODE>");
    x += QStringLiteral("</JOURNAL></RAPPORT>\r\n");
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves an earlier report as it was.
    QSaveFile f(fichier);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(codepage::toCp1252(x));
    // A write error is remembered by QSaveFile and makes commit answer false, which is why the
    // result of write is not tested.
    return f.commit();
}

} // namespace exchange
