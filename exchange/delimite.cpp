/*
 * Imports delimited text files, either accounting entries or a chart of accounts, following a
 * stored layout that gives the separator, the date format and the position of each field. For
 * entries, one pass object reads the file line by line, checks each line, gathers lines into a
 * voucher and hands the voucher to entry::EcritPiece when the next one begins or the file ends.
 * Accounts and currencies that the file names and the company lacks are created on the way, while
 * a missing journal stops the import. Refused lines are counted and saved in a reject file without
 * stopping the rest. The chart import shares the field cutter and the reader but passes each
 * account straight to an account writer. Both run inside ImportEnTransaction and reset their
 * counters first.
 */
#include "exchange/delimite.h"

#include "company/clespreferences.h"
#include "company/conversioneuro.h"
#include "company/preferences.h"
#include "core/devises.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "exchange/fixe.h"
#include "exchange/requetes.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "server/clscompte.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cmath>
#include <memory>

namespace exchange {

// Walks the separators, counting from position 1, and returns the text between two of them. With
// "a;b;c" and position 2, the first separator moves debut to 2 and the second ends the field,
// giving "b". Position 3 meets no third separator and takes the tail, "c". A position of 0 means
// the layout has no such field and gives "".
QString Get_Longueur(const QString& ligne, int position, const QString& separateur)
{
    const QString l = ligne.trimmed();
    if (position <= 0 || l.isEmpty() || separateur.isEmpty()) return {};
    const QChar sep = separateur.at(0);
    int vus = 0;
    qsizetype debut = 0;
    QString valeur;
    bool trouve = false;
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (l.at(i) != sep) continue;
        ++vus;
        if (vus == position) {
            valeur = l.mid(debut, i - debut).trimmed();
            trouve = true;
            break;
        }
        debut = i + 1;
    }
    if (!trouve) {
        // The tail is a field only when exactly position - 1 separators were seen; a larger
        // position asks for a field the line does not have.
        if (vus != position - 1 || l.endsWith(sep)) return {};
        valeur = l.mid(debut).trimmed();
    }
    // Quotes come off after the field has been cut. A double quote is removed at either end on its
    // own, but single quotes only as a pair, so a text that merely begins with an apostrophe keeps
    // it.
    if (valeur.startsWith(u'"')) valeur.remove(0, 1);
    if (valeur.endsWith(u'"')) valeur.chop(1);
    if (valeur.size() >= 2 && valeur.startsWith(u'\'') && valeur.endsWith(u'\''))
        valeur = valeur.mid(1, valeur.size() - 2);
    return valeur;
}

// Cuts day, month and year at fixed places. Formats 1 to 3 are six characters without separators,
// 4 to 6 have one character between the parts, and 7 to 11 allow a four-digit year. Format 7 on
// "31122023" gives 31, 12 and 2023; on "311223" the year is "23" and takes the two-digit path
// below. An unknown format gives an invalid date.
QDate DateDelimitee(const QString& texte, int format)
{
    const QString t = texte.trimmed();
    QString j, m, a;
    switch (format) {
    case 1:
        j = t.mid(0, 2), m = t.mid(2, 2), a = t.mid(4, 2);
        break;
    case 2:
        m = t.mid(0, 2), j = t.mid(2, 2), a = t.mid(4, 2);
        break;
    case 3:
        a = t.mid(0, 2), m = t.mid(2, 2), j = t.mid(4, 2);
        break;
    case 4:
        j = t.mid(0, 2), m = t.mid(3, 2), a = t.mid(6, 2);
        break;
    case 5:
        m = t.mid(0, 2), j = t.mid(3, 2), a = t.mid(6, 2);
        break;
    case 6:
        a = t.mid(0, 2), m = t.mid(3, 2), j = t.mid(6, 2);
        break;
    case 7:
        j = t.mid(0, 2), m = t.mid(2, 2), a = t.mid(4);
        break;
    case 8:
        m = t.mid(0, 2), j = t.mid(2, 2), a = t.mid(4);
        break;
    case 9:
        a = t.mid(0, 4), m = t.mid(4, 2), j = t.mid(6, 2);
        break;
    case 10:
        j = t.mid(0, 2), m = t.mid(3, 2), a = t.mid(6);
        break;
    case 11:
        m = t.mid(0, 2), j = t.mid(3, 2), a = t.mid(6);
        break;
    default:
        return {};
    }
    bool okJ = false, okM = false, okA = false;
    const int jour = j.toInt(&okJ), mois = m.toInt(&okM), annee = a.toInt(&okA);
    // The length test refuses a text too short for its format, where mid would return fewer
    // characters than asked.
    if (!okJ || !okM || !okA || j.size() != 2 || m.size() != 2) return {};
    // An impossible day such as 31 February gives an invalid QDate, which the caller must test
    // for.
    if (a.size() == 4) return QDate(annee, mois, jour); // a four-digit year as written
    if (a.size() != 2) return {};
    // A two-digit year gets its century from core::DateSiecle, which is handed the date as
    // day/month/year whatever the order in the file.
    return qdate(core::DateSiecle(vb::Variant(j + u'/' + m + u'/' + a)));
}

// Accepts a name whose last four characters are a dot and three letters or digits, in either case,
// except the extension OLD. "ecr.txt" passes; "ecr.tx" fails because its fourth character from the
// end is not the dot.
bool NomFichierImportValide(const QString& nom)
{
    if (nom.size() <= 3 || nom.at(nom.size() - 4) != u'.') return false;
    const QString extension = nom.right(3).toUpper();
    if (extension == QLatin1String("OLD")) return false;
    for (const QChar c : extension)
        if (!QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ").contains(c)) return false;
    return true;
}

// Fills p from the SysImport row of that name. When there is no such row it returns false and
// leaves p as the caller gave it.
bool LitParametrageImport(const QString& nom, ParametrageImport& p)
{
    dao::Recordset rs = core::OuvreRecordsetTable(
        core::base().DbDossier, QStringLiteral("SysImport"), dao::dbOpenTable, QStringLiteral("Nom"));
    const bool trouve = core::ChercheCle(rs, QStringLiteral("="), { nom.trimmed() });
    if (trouve) {
        const auto texte = [&rs](const QString& champ) {
            const vb::Variant v = rs(champ).Value();
            return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
        };
        // A position must lie between 1 and 99; everything else, Null included, becomes 0, which
        // Get_Longueur treats as an absent field.
        const auto entier = [&rs](int colonne) {
            const vb::Variant v = rs(colonne).Value();
            const double x = core::ValNum(v);
            return x > 0 && x < 100 ? int(x) : 0;
        };
        p.nom = texte(QStringLiteral("Nom")).trimmed();
        p.separateur = texte(QStringLiteral("Separateur"));
        p.extDos = core::ValNum(rs(QStringLiteral("ExtDos")).Value()) != 0;
        p.formatDate = int(core::ValNum(vb::Variant(texte(QStringLiteral("FormatDate")))));
        // An unusable date format falls back to 1, day-month-year without separators.
        if (p.formatDate < 1 || p.formatDate > 11) p.formatDate = 1;
        const QString montant = texte(QStringLiteral("Montant"));
        // The first character chooses the way amounts are given and the text after the first ";"
        // is the mark of a credit. "3;c" gives type 3 with the mark "C"; a text starting with
        // neither 2 nor 3 gives type 1.
        p.typeMontant = montant.startsWith(u'2') ? 2 : montant.startsWith(u'3') ? 3 : 1;
        p.sensCredit = montant.section(u';', 1).trimmed().toUpper();
        p.ficEcr = texte(QStringLiteral("FicEcr")).trimmed().toUpper();
        p.ficPlan = texte(QStringLiteral("FicPlan")).trimmed().toUpper();
        // The positions by their place in the table: 1 to 11 the entries, 12 to 24 the accounts.
        for (int i = 0; i < 11; ++i)
            p.ecr[i] = entier(1 + i);
        for (int i = 0; i < ParametrageImport::NbPlan; ++i)
            p.plan[i] = entier(12 + i);
        // The comment's position sits after the account columns, and a table without that column
        // simply gives no comment.
        p.ecr[ParametrageImport::Comment] = rs.fields().Count() > 31 ? entier(31) : 0;
    }
    rs.Close();
    return trouve;
}

namespace {

    const QString kNatureRejet = QStringLiteral("Nature du rejet");

    // Totals are kept as whole hundredths so that debit and credit can be compared exactly: 0.10 +
    // 0.20 and 0.30 both give 30, where the doubles themselves differ.
    qint64 centimes(double x)
    {
        return qRound64(x * 100);
    }

    // What the import needs of a journal, kept for the whole pass. An unknown code is kept too,
    // with existe false.
    struct Journal
    {
        bool existe = false;
        QString type, solde, attente;
        bool completion = false;
    };

    // The voucher being gathered. Its totals run twice: debit and credit decide whether it
    // balances and where it ends, while the converted pair, in the company's currency, shows the
    // difference that rounding each converted line may leave.
    struct Voucher
    {
        QString journal, piece, devise;
        QDate date;
        QList<entry::LigneEcriture> lignes;
        qint64 debit = 0, credit = 0; // hundredths, in the voucher's currency
        qint64 debitConverti = 0, creditConverti = 0;
        bool compte51 = false;
    };

    // One reading of one entries file. It keeps references to the caller and the layout, so both
    // must outlive it, and it writes its counts directly into the caller. The caches and the
    // current voucher belong to this single pass.
    class PasseDelimitee
    {
    public:
        PasseDelimitee(ImportDelimite& appelant, const ParametrageImport& p, const QString& chemin)
            : m_appelant(appelant)
            , m_p(p)
            , m_chemin(chemin)
            , m_q(core::base().DbDossier)
            , m_debutExercices(qdate(core::dossier().DateDebutExercices))
            , m_finExercices(qdate(core::dossier().DateFinExercices))
            , m_monnaie(core::dossier().MonnaieDossier)
            , m_e90(company::GetPref(QStringLiteral("E90")).trimmed().toUpper() == QLatin1String("O"))
            , m_attenteDefaut(company::GetPref(company::prefs::CompteAttente).trimmed())
        {
        }

        // Reads the file to its end and writes the vouchers on the way. Integre means that every
        // line was either taken or rejected; Abandon comes from the user or a missing journal, and
        // Echec leaves its text in m_raison.
        ImportDelimite::Issue lignes()
        {
            LecteurFixe lecteur;
            if (!lecteur.ouvre(win::cheminLinux(m_chemin), kLigneMaxDelimitee, m_raison, m_p.extDos))
                return ImportDelimite::Issue::Echec;
            QString texte;
            while (lecteur.suivante(texte)) {
                m_numero = lecteur.numero();
                if (m_numero == 1) {
                    // The first line is taken for a title unless its first field starts with two
                    // digits. "Date;Journal" is skipped without counting as a reject, while
                    // "31/12/23;AC" is read as an entry.
                    const QString premier = Get_Longueur(texte, 1, m_p.separateur);
                    if (premier.size() < 2 || !premier.at(0).isDigit() || !premier.at(1).isDigit()) continue;
                }
                // The flag belongs to the caller and is only looked at between two lines.
                // Answering no clears it, otherwise the question would return at the next line.
                if (m_appelant.DemandeArret && *m_appelant.DemandeArret) {
                    if (core::MsgBoite(QStringLiteral("!#Attention, voulez-vous stopper l'importation ?"),
                            QStringLiteral("Arrêt importation"), QStringLiteral("&Oui;&Non"))
                        == 1)
                        return ImportDelimite::Issue::Abandon;
                    *m_appelant.DemandeArret = false;
                }
                const ImportDelimite::Issue issue = ligne(texte);
                // A rejected line also returns Integre, so only an abandon or a failure leaves the
                // loop.
                if (issue != ImportDelimite::Issue::Integre) return issue;
                if (m_appelant.Progression) m_appelant.Progression(lecteur.lus(), lecteur.taille());
            }
            // The loop ends alike on the end of the file and on a read error, so the error must be
            // ruled out before the last voucher is written.
            if (!lecteur.erreur().isEmpty()) {
                m_raison = lecteur.erreur();
                return ImportDelimite::Issue::Echec;
            }
            // No further line will close the last voucher, so it is written here.
            return ecritVoucher() ? ImportDelimite::Issue::Integre : ImportDelimite::Issue::Echec;
        }

        const QString& raison() const { return m_raison; }
        QList<QString>& rejets() { return m_rejets; }

    private:
        QString champ(const QString& texte, int i) const
        {
            return Get_Longueur(texte, m_p.ecr[i], m_p.separateur);
        }

        // Keeps the line for the reject file and lets the import go on. The list stops growing at
        // a million lines, but the count does not.
        ImportDelimite::Issue rejette(const QString& texte)
        {
            ++m_appelant.Rejets;
            if (m_rejets.size() < 1000000) m_rejets.append(texte);
            return ImportDelimite::Issue::Integre;
        }

        // Records the reason with the file and the current line. It returns false so that a bool
        // method can fail in one statement; a voucher that fails is reported at the line that
        // closed it, not at its own first line.
        bool echec(const QString& quoi)
        {
            m_raison = QStringLiteral("Fichier %1, ligne %2 : %3").arg(m_chemin).arg(m_numero).arg(quoi);
            return false;
        }

        // Looks the journal up once and then answers from the cache. The reference is good only
        // until the next call, which may insert into the cache or empty it, so a caller that needs
        // the journal for longer takes a copy.
        Journal& journal(const QString& code)
        {
            auto it = m_journaux.find(code);
            if (it != m_journaux.end()) return *it;
            Journal j;
            dao::Recordset rs
                = m_q.requete(QStringLiteral("PARAMETERS [p0] Text(255); SELECT Type, CmptSold, CmptAtt FROM "
                                             "Journaux WHERE Code = [p0]"),
                    { code });
            j.existe = !code.isEmpty() && !rs.Eof();
            if (j.existe) {
                const auto texte = [&rs](int i) {
                    const vb::Variant v = rs(i).Value();
                    return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed();
                };
                j.type = texte(0).toUpper();
                j.solde = texte(1);
                j.attente = texte(2);
                // A journal without its own suspense account uses the one from the general
                // preferences.
                if (j.attente.isEmpty()) j.attente = m_attenteDefaut;
                j.completion = company::GetPref(company::prefs::SoldeAutomatique, code).trimmed().toUpper()
                    == QLatin1String("O");
            }
            rs.Close();
            // The cache is emptied before the insertion, so that the entry returned survives.
            if (m_journaux.size() > 10000) m_journaux.clear();
            return *m_journaux.insert(code, j);
        }

        // The account's rate and encashment flag; false when it could not be created.
        bool compte(const QString& numero, entry::LigneEcriture& l)
        {
            auto it = m_comptes.find(numero);
            if (it == m_comptes.end()) {
                // One silent reader is created at the first account and reused for the following
                // ones, since message boxes would interrupt the import.
                if (!m_lecteur) {
                    m_lecteur = std::make_unique<server::ClsCompte>();
                    m_lecteur->SetMessage(false);
                }
                server::ClsCompte& c = *m_lecteur;
                if (!c.Existe(numero)) {
                    server::ClsCompte cree;
                    cree.SetMessage(false);
                    if (!cree.Init(numero, server::ModeCreation))
                        return echec(QStringLiteral("compte %1 impossible à créer").arg(numero));
                    cree.setNom(QStringLiteral("Compte à définir"));
                    if (!cree.Ecrit())
                        return echec(QStringLiteral("compte %1 impossible à créer").arg(numero));
                    ++m_appelant.Comptes;
                    // The rate and the flag are read from c below, so the reader has to look the
                    // account up again after another object has created it.
                    c.Existe(numero);
                }
                // Emptied before the insertion, because the iterator it returns is used just
                // after.
                if (m_comptes.size() > 100000) m_comptes.clear();
                it = m_comptes.insert(
                    numero, { core::Arrondi(c.vTva(), 4), c.option(server::ClsCompte::CEnc) });
            }
            l.TxTVA = it->first;
            l.FlEnc = it->second;
            return true;
        }

        // Makes sure the currency exists before an amount is converted with it. An unknown code is
        // created with provisional texts and one rate, taken from this line and dated like it. A
        // currency already known keeps its rates and the value in the file is ignored.
        void devise(const QString& code, const QDate& date, double valeur)
        {
            if (m_devises.contains(code)) return;
            const bool existe
                = vb::CLng(m_q.valeur(
                      QStringLiteral(
                          "PARAMETERS [p0] Text(255); SELECT Count(*) FROM DeviseE WHERE Code = [p0]"),
                      { code }))
                > 0;
            if (!existe) {
                m_q.execute(
                    QStringLiteral(
                        "PARAMETERS [p0] Text(255), [p1] DateTime; INSERT INTO DeviseE (Code, Nom, "
                        "Symbole, Note, DeviseIn, DateIn, DateDerModif) VALUES ([p0], 'Nom à définir', "
                        "'?', '', False, [p1], [p1])"),
                    { code, vb::Variant(vb::Now()) });
                // The line's date decides which column takes the rate: valeuro after the limit
                // date, Valeur on or before it; the other column gets 0.
                const bool euro = date > vb::versQDate(core::DateButoirDevise());
                m_q.execute(
                    QStringLiteral("PARAMETERS [p0] Text(255), [p1] DateTime, [p2] Double, [p3] Double; "
                                   "INSERT INTO DeviseL (Code, [Date], valeuro, Valeur) VALUES ([p0], [p1], "
                                   "[p2], [p3])"),
                    { code, dateVB(date), euro ? valeur : 0.0, euro ? 0.0 : valeur });
            }
            // Once the set is full, further codes are still handled but are queried again on each
            // line.
            if (m_devises.size() < 10000) m_devises.insert(code);
        }

        // Checks a line, then adds it to the current voucher. All the rejections come before the
        // voucher is touched, so a refused line neither closes it nor changes its totals.
        ImportDelimite::Issue ligne(const QString& texte)
        {
            if (texte.count(m_p.separateur.isEmpty() ? QChar(u'\x1f') : m_p.separateur.at(0))
                >= kChampsMaxDelimites)
                return rejette(texte);
            // Journal: a missing one stops the file.
            const QString code = champ(texte, ParametrageImport::Journal).toUpper();
            const Journal& j = journal(code);
            if (!j.existe) {
                core::MsgBoite(QStringLiteral("!#Le journal ") + code + QStringLiteral(" n'existe pas, ")
                        + QStringLiteral("@Veuillez auparavant créer tous les journaux,")
                        + QStringLiteral("@ le fichier ") + QFileInfo(win::cheminLinux(m_chemin)).fileName()
                        + QStringLiteral(" ne sera pas")
                        + QStringLiteral("@intégré avant la création des journaux."),
                    QStringLiteral("Avertissement"));
                return ImportDelimite::Issue::Abandon;
            }
            // Date: an empty one is today's.
            const QString texteDate = champ(texte, ParametrageImport::Date);
            const QDate date
                = texteDate.isEmpty() ? vb::versQDate(vb::Date()) : DateDelimitee(texteDate, m_p.formatDate);
            if (!date.isValid()) return rejette(texte);
            // A bound that is not a valid date is not applied. Both end dates are themselves
            // accepted.
            if ((m_debutExercices.isValid() && date < m_debutExercices)
                || (m_finExercices.isValid() && date > m_finExercices)) {
                if (!m_continuer) {
                    const int r = core::MsgBoite(QStringLiteral("!#La date de l'écriture (référence ")
                            + champ(texte, ParametrageImport::Piece)
                            + QStringLiteral(
                                " ) n'est pas comprise@ dans l'intervalle de l'exercice en cours.@ "
                                "L'écriture "
                                "n'est pas enregistrée.@@ Voulez-vous quitter l'import, ou continuer sans "
                                "autres interruptions ? "),
                        kNatureRejet, QStringLiteral("&Quitter;&Continuer"));
                    // Only the second button continues; another answer abandons the import. Once
                    // chosen, continuing holds for the rest of the pass and later lines out of
                    // range are rejected without a question.
                    if (r != 2) return ImportDelimite::Issue::Abandon;
                    m_continuer = true;
                }
                return rejette(texte);
            }
            const QString piece = champ(texte, ParametrageImport::Piece);
            // Amount and side.
            double debit = 0, credit = 0;
            const double montant = NombreFixe(champ(texte, ParametrageImport::Debit));
            // Type 1 has a debit field and a credit field. Type 2 has one signed amount, so -12.50
            // becomes a credit of 12.50. Type 3 has an amount and a side: with the mark "C", a
            // side field of "c" makes it a credit and any other text a debit, and the amount keeps
            // its sign.
            if (m_p.typeMontant == 1) {
                debit = montant;
                credit = NombreFixe(champ(texte, ParametrageImport::Credit));
            } else if (m_p.typeMontant == 2) {
                (montant < 0 ? credit : debit) = std::abs(montant);
            } else {
                (champ(texte, ParametrageImport::Credit).trimmed().toUpper() == m_p.sensCredit ? credit
                                                                                               : debit)
                    = montant;
            }
            debit = core::Arrondi(debit, 2);
            credit = core::Arrondi(credit, 2);
            // Account.
            QString numero = champ(texte, ParametrageImport::Compte);
            if (!core::ControleNumeroCompte(numero)) return rejette(texte);
            entry::LigneEcriture l;
            entry::InitLigneEcriture(l);
            if (!compte(numero, l)) return ImportDelimite::Issue::Echec;
            // Currency.
            QString codeDevise = champ(texte, ParametrageImport::Devise).toUpper();
            // An empty currency field means the company's own currency, which needs neither a rate
            // nor a conversion.
            if (codeDevise.isEmpty()) codeDevise = m_monnaie;
            if (codeDevise != m_monnaie) {
                if (codeDevise.size() > 3) return rejette(texte);
                devise(codeDevise, date,
                    core::Arrondi(NombreFixe(champ(texte, ParametrageImport::DeviseVal)), 6));
            }
            // Voucher.
            const bool tresorerie = j.type == QLatin1String("T");
            const bool autre
                = date != m_voucher.date || code != m_voucher.journal || piece != m_voucher.piece;
            // A new voucher starts when the date, journal or reference changes and also, except in
            // a journal of type "T", as soon as the current one balances. After a debit of 120.00
            // and credits of 100.00 and 20.00, both totals are 12000, so the next line opens
            // another voucher even under the same reference.
            const bool nouveau
                = m_voucher.lignes.isEmpty() || autre || (!tresorerie && m_voucher.debit == m_voucher.credit);
            if (nouveau) {
                // The previous voucher must be written before the new heading is set, because
                // ecritVoucher reads the old heading and then resets the whole structure.
                if (!ecritVoucher()) return ImportDelimite::Issue::Echec;
                m_voucher.journal = code;
                m_voucher.piece = piece;
                m_voucher.date = date;
                m_voucher.devise = codeDevise;
            }
            // The margin leaves room for the line that ecritVoucher may add to balance the
            // voucher.
            if (m_voucher.lignes.size() >= entry::LignesMaxParPiece - 3) {
                echec(QStringLiteral("trop de lignes dans une pièce"));
                return ImportDelimite::Issue::Echec;
            }
            l.Journal = code;
            l.Date = dateVB(m_voucher.date);
            l.Compte = numero;
            l.Reference = piece.left(8);
            l.LibManu = champ(texte, ParametrageImport::LibManu).left(50);
            l.Qte = NombreFixe(champ(texte, ParametrageImport::Qte));
            l.Unite = champ(texte, ParametrageImport::Unite).left(3);
            l.Commentaire = champ(texte, ParametrageImport::Comment).left(50);
            double m = 0;
            int sens = 1;
            // Zero is tested in hundredths. A credit of 45.10 gives m = 45.10 and side -1; a line
            // with no amount at all is still kept, as a zero debit.
            if (centimes(debit) != 0)
                m = debit;
            else if (centimes(credit) != 0)
                m = credit, sens = -1;
            // A negative amount keeps its sign under E90, else goes to the other side.
            if (m < 0 && !m_e90) m = -m, sens = -sens;
            l.Sens = sens;
            (sens == 1 ? m_voucher.debit : m_voucher.credit) += centimes(m);
            // In the company's currency the amount is used as it stands. In another currency the
            // original goes to devMontant and Montant receives the conversion.
            vb::Currency converti = vb::Currency::fromDouble(m);
            if (codeDevise != m_monnaie) {
                l.devMontant = vb::Currency::fromDouble(m);
                converti = core::ConvertitMontant(m, l.Date, codeDevise, m_monnaie);
            }
            l.Montant = converti;
            (sens == 1 ? m_voucher.debitConverti : m_voucher.creditConverti)
                += centimes(vb::CDbl(vb::Variant(converti)));
            // Remembers whether any line so far uses an account starting with 51; that decides the
            // balancing account chosen in ecritVoucher.
            m_voucher.compte51 = m_voucher.compte51 || numero.startsWith(QLatin1String("51"));
            m_voucher.lignes.append(l);
            ++m_appelant.Ecritures;
            return ImportDelimite::Issue::Integre;
        }

        // Builds the line that cancels a difference of debit minus credit, given in hundredths. An
        // ecart of 2000 means too much debit and gives a credit of 20.00. It copies the reference
        // and unit of the last line, so the voucher must not be empty.
        entry::LigneEcriture ligneAjoutee(const QString& compte, qint64 ecart, bool converti)
        {
            const entry::LigneEcriture& derniere = m_voucher.lignes.last();
            entry::LigneEcriture a;
            entry::InitLigneEcriture(a);
            a.Journal = m_voucher.journal;
            a.Date = dateVB(m_voucher.date);
            a.Compte = compte;
            a.Reference = derniere.Reference;
            a.Unite = derniere.Unite;
            a.Sens = ecart > 0 ? -1 : 1;
            const double montant = std::abs(ecart) / 100.0;
            // With converti set, the difference is already in the company's currency and must not
            // be converted a second time, so the line carries no foreign amount.
            if (m_voucher.devise != m_monnaie && !converti) {
                a.devMontant = vb::Currency::fromDouble(montant);
                a.Montant = core::ConvertitMontant(montant, a.Date, m_voucher.devise, m_monnaie);
            } else {
                a.Montant = vb::Currency::fromDouble(montant);
            }
            return a;
        }

        // Balances the current voucher if its journal asks for it, writes it and leaves m_voucher
        // empty. An empty voucher counts as success, which lets the first line of a file take the
        // same path as the others.
        bool ecritVoucher()
        {
            if (m_voucher.lignes.isEmpty()) {
                m_voucher = Voucher();
                return true;
            }
            // A copy, since a reference into the cache would not outlive another lookup.
            const Journal j = journal(m_voucher.journal);
            // Without automatic completion the voucher goes to EcritPiece as read, balanced or
            // not.
            if (j.completion) {
                const qint64 ecart = m_voucher.debit - m_voucher.credit;
                // A voucher can balance in its own currency and still differ once each line has
                // been converted and rounded separately. Only that converted difference is settled
                // here.
                if (ecart == 0) {
                    const qint64 ecartConverti = m_voucher.debitConverti - m_voucher.creditConverti;
                    if (ecartConverti != 0 && m_voucher.devise != m_monnaie) {
                        const vb::Variant deviseIn = m_q.valeur(
                            QStringLiteral(
                                "PARAMETERS [p0] Text(255); SELECT DeviseIn FROM DeviseE WHERE Code = [p0]"),
                            { m_voucher.devise });
                        // For a currency flagged DeviseIn the difference gets its own line on the
                        // rounding account; for others the last line absorbs it.
                        if (!deviseIn.isNull() && !deviseIn.isEmpty() && vb::CBool(deviseIn)) {
                            QString arrondi = company::CompteArrondiEuro();
                            if (core::ControleNumeroCompte(arrondi)) {
                                company::CreeCompteArrondi(arrondi);
                                m_voucher.lignes.append(ligneAjoutee(arrondi, ecartConverti, true));
                                ++m_appelant.Ecritures;
                            }
                        } else {
                            // Works on the signed amount. With converted debits of 1000 and
                            // credits of 999, the difference is 1; a last line of 3.33 on credit
                            // becomes -333 - 1 = -334, so 3.34 on credit, and both sides reach
                            // 1000. A result that crosses zero changes the side.
                            entry::LigneEcriture& l = m_voucher.lignes.last();
                            const qint64 signe = vb::CLng(l.Sens) == 1 ? 1 : -1;
                            const qint64 corrige = centimes(vb::CDbl(l.Montant)) * signe - ecartConverti;
                            l.Sens = corrige < 0 ? -1 : 1;
                            l.Montant = vb::Currency::fromDouble(std::abs(corrige) / 100.0);
                        }
                    }
                } else {
                    // A journal of type "T" is balanced on its own account unless a line already
                    // uses a 51 account; in that case, and in other journals, the suspense account
                    // takes the difference. When the chosen account is empty no line is added.
                    QString contrepartie
                        = j.type == QLatin1String("T") && !m_voucher.compte51 ? j.solde : j.attente;
                    if (!contrepartie.isEmpty()) {
                        if (!core::ControleNumeroCompte(contrepartie))
                            return echec(
                                QStringLiteral("compte de contrepartie %1 non valide").arg(contrepartie));
                        // Called for its side effect of creating the account if it is missing; the
                        // rate and flag it fills in are not used.
                        entry::LigneEcriture verif;
                        if (!compte(contrepartie, verif)) return false;
                        m_voucher.lignes.append(ligneAjoutee(contrepartie, ecart, false));
                        ++m_appelant.Ecritures;
                    }
                }
            }
            entry::EntetePiece e;
            entry::InitEntetePiece(e);
            e.Journal = m_voucher.journal;
            e.Date = dateVB(m_voucher.date);
            e.Devise = m_voucher.devise;
            e.OrigineCreation = QStringLiteral("Import");
            e.SessionCreation = m_appelant.Session;
            QList<entry::LigneEcriture> lignes;
            // The lines and the date are taken out before the reset, because the date is still
            // needed for the error text. The voucher is thus empty after a failure as well.
            lignes.swap(m_voucher.lignes);
            const QDate date = m_voucher.date;
            m_voucher = Voucher();
            if (!entry::EcritPiece(e, lignes))
                return echec(QStringLiteral("la pièce du %1 n'a pas pu être écrite")
                                 .arg(date.toString(QStringLiteral("dd/MM/yyyy"))));
            return true;
        }

        ImportDelimite& m_appelant;
        const ParametrageImport& m_p;
        QString m_chemin;
        Requetes m_q;
        QDate m_debutExercices, m_finExercices;
        QString m_monnaie;
        bool m_e90;
        QString m_attenteDefaut;
        // Set once the user has chosen to go on without further questions about dates.
        bool m_continuer = false;
        // Number of the line being read, used in the error texts and to recognise the first line.
        int m_numero = 0;
        Voucher m_voucher;
        QHash<QString, Journal> m_journaux;
        QHash<QString, QPair<double, bool>> m_comptes;
        QSet<QString> m_devises;
        std::unique_ptr<server::ClsCompte> m_lecteur;
        // Refused lines as read, written out by the caller after the pass.
        QList<QString> m_rejets;
        QString m_raison;
    };

    // Rejets.Dat of the company folder, made anew: the open fiscal years, then each line as read.
    bool ecritRejets(const QList<QString>& lignes, QString& chemin)
    {
        // The folder and the name are joined directly, so RepDossier has to end with its
        // separator. The path is set before the file is opened, which is why the caller clears it
        // on failure.
        chemin = core::dossier().RepDossier + QStringLiteral("Rejets.Dat");
        QFile f(win::cheminLinux(chemin));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        const auto dateTexte = [](const vb::Variant& d) {
            const QDate q = qdate(core::DateSiecle(d));
            return q.isValid() ? q.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        };
        QByteArray t = codepage::toCp1252(QStringLiteral("Date Début Exercice : ")
            + dateTexte(core::dossier().DateDebutExercices) + QStringLiteral("\r\nDate Fin Exercice : ")
            + dateTexte(core::dossier().DateFinExercices) + QStringLiteral("\r\n"));
        for (const QString& l : lignes)
            t += codepage::toCp1252(l) + "\r\n";
        // A short write counts as a failure.
        return f.write(t) == t.size();
    }

} // namespace

// Runs the entries import and reports its outcome. If the file is not integrated, the counts of
// accounts and entries return to 0, while the count of rejects stays for the user.
ImportDelimite::Issue ImportDelimite::Traitement(const QString& chemin, const ParametrageImport& p)
{
    Comptes = Ecritures = Rejets = 0;
    m_raison.clear();
    m_rejets.clear();
    if (p.separateur.isEmpty()) {
        m_raison = QStringLiteral("Le paramétrage %1 n'a pas de séparateur de champ.").arg(p.nom);
        return Issue::Echec;
    }
    // Created outside the lambda so that its rejected lines are still there after
    // ImportEnTransaction returns.
    PasseDelimitee passe(*this, p, chemin);
    const Issue issue = ImportEnTransaction(chemin, m_raison, [&passe, this] {
        const Issue i = passe.lignes();
        if (i == Issue::Echec) m_raison = passe.raison();
        return i;
    });
    if (issue != Issue::Integre) Comptes = Ecritures = 0;
    // The rejects are reported whatever became of the file.
    if (!passe.rejets().isEmpty() && !ecritRejets(passe.rejets(), m_rejets)) m_rejets.clear();
    return issue;
}

// Imports the chart of accounts. The user chooses the mode before the file is opened, and an
// answer other than 2 or 3 abandons the import with nothing read. Rejected lines are only counted
// here; no reject file is written.
ImportDelimite::Issue ImportDelimite::TraitementPlan(const QString& chemin, const ParametrageImport& p)
{
    Comptes = Ecritures = Rejets = 0;
    m_raison.clear();
    if (p.separateur.isEmpty()) {
        m_raison = QStringLiteral("Le paramétrage %1 n'a pas de séparateur de champ.").arg(p.nom);
        return Issue::Echec;
    }
    const int reponse = DemandeModePlan();
    if (reponse != 2 && reponse != 3) return Issue::Abandon;
    LecteurFixe lecteur;
    if (!lecteur.ouvre(win::cheminLinux(chemin), kLigneMaxDelimitee, m_raison, p.extDos)) return Issue::Echec;
    const Issue fin = ImportEnTransaction(chemin, m_raison, [&] {
        Issue issue = Issue::Integre;
        // Answer 2 is passed to the account writer as true and answer 3 as false.
        EcrivainComptes comptes(reponse == 2);
        bool continuer = false;
        QString texte;
        // Captures texte by reference, so each call reads the line the loop has just loaded.
        const auto champ = [&p, &texte](int i) { return Get_Longueur(texte, p.plan[i], p.separateur); };
        while (issue == Issue::Integre && lecteur.suivante(texte)) {
            CompteFixe f;
            f.compte = champ(ParametrageImport::PlanCompte);
            // The check works on a copy, and the message below shows the account as the file gives
            // it.
            QString numero = f.compte;
            if (texte.count(p.separateur.at(0)) >= kChampsMaxDelimites
                || !core::ControleNumeroCompte(numero)) {
                // An invalid account on the first line is a heading: it is neither questioned nor
                // counted as a reject.
                if (lecteur.numero() == 1) continue; // a title line
                if (!continuer) {
                    const int r = core::MsgBoite(QStringLiteral("!#Ce Compte : ") + f.compte
                            + QStringLiteral(
                                "n'est pas valide.@ Voulez-vous quitter l'import, ou continuer sans autres "
                                "interruptions ?"),
                        QStringLiteral("Erreur Compte"), QStringLiteral("&Quitter;&Continuer"));
                    if (r != 2) {
                        issue = Issue::Abandon;
                        break;
                    }
                    continuer = true;
                }
                ++Rejets;
                continue;
            }
            f.nom = champ(ParametrageImport::PlanNom);
            f.tva = NombreFixe(champ(ParametrageImport::PlanTva));
            f.adresse = champ(ParametrageImport::PlanAdresse).left(30);
            f.suite = champ(ParametrageImport::PlanSuite).left(30);
            f.codePostal = champ(ParametrageImport::PlanCp);
            f.ville = champ(ParametrageImport::PlanVille).left(25);
            // A postcode holding the town too is split.
            if (f.codePostal.size() > 6 && f.ville.isEmpty()) {
                f.ville = f.codePostal.mid(5).trimmed().left(25);
                f.codePostal = f.codePostal.left(5).trimmed();
            }
            f.codePostal = f.codePostal.left(10);
            f.identifiant = champ(ParametrageImport::PlanIdentifiant).left(20);
            f.civilite = champ(ParametrageImport::PlanCivilite).left(15);
            f.interlocuteur = champ(ParametrageImport::PlanInterlocuteur).left(30);
            f.telephone = champ(ParametrageImport::PlanTelephone).left(30);
            f.fax = champ(ParametrageImport::PlanFax).left(30);
            f.pays = champ(ParametrageImport::PlanPays).left(20);
            // The return value reports a failure, while ecrit tells whether the account is to be
            // counted, so a line can succeed without raising Comptes.
            bool ecrit = false;
            if (!comptes.ecrit(f, numero, ecrit, m_raison)) {
                m_raison = QStringLiteral("Fichier %1, ligne %2 : %3")
                               .arg(chemin)
                               .arg(lecteur.numero())
                               .arg(m_raison);
                issue = Issue::Echec;
                break;
            }
            if (ecrit) ++Comptes;
            if (Progression) Progression(lecteur.lus(), lecteur.taille());
        }
        // A read error also ends the loop with issue still at Integre, so it is turned into a
        // failure here.
        if (issue == Issue::Integre && !lecteur.erreur().isEmpty()) {
            m_raison = lecteur.erreur();
            issue = Issue::Echec;
        }
        return issue;
    });
    if (fin != Issue::Integre) Comptes = 0;
    return fin;
}

} // namespace exchange
