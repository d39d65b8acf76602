/*
 * Reads and writes printer settings held in two profile stores: WIN.INI for the installed printers
 * and their margins, and the definitions file for the text-mode codes. LignesImprimantes turns the
 * device entries into rows, TrouveImprimante searches those rows, and SelectionneImprimanteListe
 * copies the row found into etat().Courante, which the next LignesImprimantes call uses to mark
 * the current row. The text-mode functions share one key list, so a value's position in the list
 * is its meaning. The conversions at the end work on strings alone and touch neither store.
 */
#include "print/choiximprimante.h"

#include "core/environnement.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "platform/vb/nombres.h"
#include "platform/vb/operations.h"
#include "platform/win/profil.h"
#include "print/etat.h"
#include "print/imprimante.h"

#include <cmath>

namespace print {

namespace {
    const QString SectionDevices = QStringLiteral("Devices");
    const QString CleMarges = QStringLiteral("Marges QOR");
    constexpr int TailleValeur = 1024;
    // Every section name of the definitions file fits in this, however many printers there are.
    constexpr int TailleListeSections = 65536;

    // The mnemonics of the codes 0 to 32.
    const QStringList& mnemoniques()
    {
        // The position in this list is the code itself (LF is at 10, Esc at 27), and
        // TexteVersCodes writes that position out, so entries must not be moved, added in between
        // or removed.
        static const QStringList m { QStringLiteral("NUL"), QStringLiteral("SOH"), QStringLiteral("STX"),
            QStringLiteral("ETX"), QStringLiteral("EOT"), QStringLiteral("ENQ"), QStringLiteral("ACK"),
            QStringLiteral("BEL"), QStringLiteral("BS"), QStringLiteral("HT"), QStringLiteral("LF"),
            QStringLiteral("VT"), QStringLiteral("FF"), QStringLiteral("CR"), QStringLiteral("SO"),
            QStringLiteral("SI"), QStringLiteral("DLE"), QStringLiteral("DC1"), QStringLiteral("DC2"),
            QStringLiteral("DC3"), QStringLiteral("DC4"), QStringLiteral("NAK"), QStringLiteral("SYN"),
            QStringLiteral("ETB"), QStringLiteral("CAN"), QStringLiteral("EM"), QStringLiteral("SUB"),
            QStringLiteral("Esc"), QStringLiteral("FS"), QStringLiteral("GS"), QStringLiteral("RS"),
            QStringLiteral("US"), QStringLiteral("Spc") };
        return m;
    }

    QString litWinIni(const QString& section, const QString& cle)
    {
        QString retour;
        const int n = win::GetProfileString(section, cle, QString(), retour, TailleValeur);
        return retour.left(n);
    }

    QString fichierDefinitions()
    {
        return core::environnement().FichierSeqTexte;
    }

    QString litDefinition(const QString& imprimante, const QString& cle)
    {
        QString retour;
        const int n = core::LitProfil(imprimante, cle, QString(), retour, TailleValeur, fichierDefinitions());
        return retour.left(n);
    }

    // The section drops the port's last character, normally its colon: "Laser" on "LPT1:" gives
    // "Laser,LPT1". LitMarges and EcritMarges both build it here, so what one writes the other
    // finds.
    QString sectionMarges(const QString& imprimante, const QString& port)
    {
        return imprimante + QLatin1Char(',') + port.left(port.size() - 1);
    }

    // A whole number of 0 to 255, else -1.
    int codeJeton(const QString& jeton)
    {
        // The ok flag tells a real 0 from text that is no number, since toInt gives 0 for both; -1
        // lies outside the valid codes and so can mark a refusal.
        bool ok = false;
        const int n = jeton.toInt(&ok);
        return ok && n >= 0 && n <= 255 ? n : -1;
    }
} // namespace

QList<LigneImprimante> LignesImprimantes(int& choisie, const ConnexionPort& connexion)
{
    const Imprimante& c = etat().Courante;
    QString courante = c.Nom + QLatin1Char(',') + c.Pilote + QLatin1Char(',') + c.Port;
    // Two bare commas mean that name, driver and port are all empty, so no printer has been chosen
    // yet. The WIN.INI default has the same "name,driver,port" form and can be compared with the
    // rows in the same way.
    if (courante == QLatin1String(",,"))
        courante = litWinIni(QStringLiteral("windows"), QStringLiteral("device"));
    QList<LigneImprimante> lignes;
    choisie = -1;
    QString cles;
    // An empty key asks for the names of the section's keys, which come back in one string
    // separated by NUL characters; here each key is a printer name.
    const int n = win::GetProfileString(SectionDevices, QString(), QString(), cles, TailleListeSections);
    for (const QString& nom : cles.left(n).split(QChar(0), Qt::SkipEmptyParts)) {
        const QString rapide = ModeTexteDefini(nom) ? QStringLiteral("Oui") : QString();
        const QStringList valeur = litWinIni(SectionDevices, nom).split(QLatin1Char(','));
        // The first item is the driver and each later one a port, hence the start at 1:
        // "winspool,LPT1:,FILE:" gives two rows. The capacity is tested here too, as one printer
        // can fill the table with its ports.
        for (qsizetype i = 1; i < valeur.size() && lignes.size() < CapaciteImprimantes; ++i) {
            LigneImprimante l;
            l.nom = nom;
            l.pilote = valeur.first().trimmed();
            l.port = valeur.at(i).trimmed();
            if (l.port.isEmpty()) continue;
            l.rapide = rapide;
            l.portAffiche = l.port;
            // Only portAffiche takes the share name; port stays as read, because the comparison
            // below, the search and the printer selection rely on it. A share "\\srv\laser" on
            // LPT1: shows as "\\srv\laser (LPT1:)".
            if (l.port.startsWith(QLatin1String("LPT"), Qt::CaseInsensitive) && connexion) {
                const QString partage = connexion(l.port);
                if (!partage.isEmpty())
                    l.portAffiche = partage + QStringLiteral(" (") + l.port + QLatin1Char(')');
            }
            // The size before the row is appended is that row's index. Testing choisie < 0 keeps
            // the first match.
            if (choisie < 0 && l.nom + QLatin1Char(',') + l.pilote + QLatin1Char(',') + l.port == courante)
                choisie = static_cast<int>(lignes.size());
            lignes << l;
        }
        if (lignes.size() >= CapaciteImprimantes) break;
    }
    // With no match the first row is taken; -1 is left only for an empty list.
    if (choisie < 0 && !lignes.isEmpty()) choisie = 0;
    return lignes;
}

int TrouveImprimante(const QList<LigneImprimante>& lignes, const QString& nom, const QString& port)
{
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        // nom is a prefix, so "HP" finds "HP LaserJet", and an empty nom matches every row. The
        // first row passing both tests wins, so a short name without a port depends on the order
        // of the list.
        if (!vb::Like(lignes[i].nom, nom + QLatin1Char('*'), vb::vbTextCompare)) continue;
        if (!port.isEmpty() && lignes[i].port != port) continue;
        return static_cast<int>(i);
    }
    return -1;
}

QString MessageImprimanteIntrouvable(const QString& nom, const QString& port)
{
    QString m = QStringLiteral("!#Imprimante \"") + nom + QLatin1Char('"');
    if (!port.isEmpty()) m += QStringLiteral(" sur le port \"") + port + QLatin1Char('"');
    return m + QStringLiteral(" non trouvée.");
}

bool SelectionneImprimanteListe(const QString& imprimante, const ConnexionPort& connexion)
{
    // Without a comma the port stays empty, which lets TrouveImprimante accept any port.
    // "Laser,LPT1:" accepts only that port, compared exactly, case included.
    const qsizetype virgule = imprimante.indexOf(QLatin1Char(','));
    const QString nom = virgule >= 0 ? imprimante.left(virgule) : imprimante;
    const QString port = virgule >= 0 ? imprimante.mid(virgule + 1) : QString();
    int choisie = -1;
    const QList<LigneImprimante> lignes = LignesImprimantes(choisie, connexion);
    const int i = TrouveImprimante(lignes, nom, port);
    if (i < 0) {
        core::MsgBoite(MessageImprimanteIntrouvable(nom, port), QStringLiteral("Erreur"));
        return false;
    }
    const LigneImprimante& l = lignes.at(i);
    etat().Courante = { l.nom, l.pilote, l.port };
    return true;
}

QList<int> LitMarges(const QString& imprimante, const QString& port)
{
    QList<int> marges;
    for (const QString& v : litWinIni(sectionMarges(imprimante, port), CleMarges).split(QLatin1Char(',')))
        marges << static_cast<int>(vb::Val(v));
    // A stored "10,5" becomes 10, 5, 0, 0, and values beyond the fourth are dropped, so callers
    // can index 0 to 3 without testing the size.
    while (marges.size() < 4)
        marges << 0;
    return marges.mid(0, 4);
}

bool EcritMarges(const QString& imprimante, const QString& port, const QList<int>& marges)
{
    QStringList t;
    for (int i = 0; i < 4; ++i)
        t << QString::number(marges.value(i));
    return win::WriteProfileString(sectionMarges(imprimante, port), CleMarges, t.join(QLatin1Char(',')));
}

const QStringList& ClesModeTexte()
{
    // LitModeTexte and EcritModeTexte pair these keys with values by index; changing the order
    // would put values under the wrong keys.
    static const QStringList cles { QStringLiteral("DEdit"), QStringLiteral("FEdit"), QStringLiteral("Eject"),
        QStringLiteral("DGras"), QStringLiteral("FGras"), QStringLiteral("DItal"), QStringLiteral("FItal"),
        QStringLiteral("Font1"), QStringLiteral("Font2"), QStringLiteral("Font3"), QStringLiteral("SemiGr"),
        QStringLiteral("Lpi"), QStringLiteral("LPage"), QStringLiteral("Cpi1"), QStringLiteral("Cpi2"),
        QStringLiteral("Cpi3") };
    return cles;
}

bool LitModeTexte(const QString& imprimante, QStringList& valeurs)
{
    // The list gets its full size before the Lpi test, so even when false is returned the caller
    // has one empty string per key and no values of an earlier printer.
    valeurs = QStringList(ClesModeTexte().size());
    if (litDefinition(imprimante, QStringLiteral("Lpi")).isEmpty()) return false;
    for (qsizetype i = 0; i < ClesModeTexte().size(); ++i)
        valeurs[i] = litDefinition(imprimante, ClesModeTexte()[i]);
    return true;
}

void EcritModeTexte(const QString& imprimante, const QStringList& valeurs)
{
    // A list shorter than the keys is completed with empty strings.
    for (qsizetype i = 0; i < ClesModeTexte().size(); ++i)
        core::EcritProfil(imprimante, ClesModeTexte()[i], valeurs.value(i), fichierDefinitions());
}

bool ModeTexteDefini(const QString& imprimante)
{
    return !litDefinition(imprimante, QStringLiteral("LPI")).isEmpty();
}

QStringList ImprimantesDefinies()
{
    // The definitions are read and written in the ".TXT" file beside the name configured; the
    // list comes from that same file, never from a plain file of the configured name.
    QString sections;
    const int n = core::LitProfil(
        QString(), QString(), QString(), sections, TailleListeSections, fichierDefinitions());
    return sections.left(n).split(QChar(0), Qt::SkipEmptyParts);
}

QString CodesVersTexte(const QString& codes)
{
    QStringList texte;
    for (const QString& jeton : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int c = codeJeton(jeton);
        if (c < 0) continue;
        // Codes above 32 can stand as themselves. The space (32) is written "(32)" because spaces
        // separate the tokens and a bare one would vanish when the text is split again.
        if (c > 32)
            texte << QString(QChar::fromLatin1(static_cast<char>(c)));
        else if (c == 27)
            texte << QStringLiteral("Esc");
        else
            texte << QLatin1Char('(') + QString::number(c) + QLatin1Char(')');
    }
    return texte.join(QLatin1Char(' '));
}

QString TexteVersCodes(const QString& texte)
{
    QStringList codes;
    // Not const, because the loop inserts the rest of a token as a new one after the current
    // position.
    QStringList jetons = texte.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < jetons.size(); ++i) {
        const QString jeton = jetons[i];
        if (jeton.isEmpty()) continue;
        qsizetype trouve = -1;
        // Mnemonics are tried on the whole token before anything else, so "CR" gives 13 and not
        // the codes of C and R.
        for (qsizetype k = 0; k < mnemoniques().size() && trouve < 0; ++k)
            if (mnemoniques()[k].compare(jeton, Qt::CaseInsensitive) == 0) trouve = k;
        if (trouve >= 0) {
            codes << QString::number(trouve);
            continue;
        }
        if (jeton.size() > 2 && jeton.startsWith(QLatin1Char('(')) && jeton.endsWith(QLatin1Char(')'))) {
            bool ok = false;
            const int n = jeton.mid(1, jeton.size() - 2).toInt(&ok);
            // A number between parentheses is used up here even when out of range: "(300)" adds
            // nothing. Parentheses around something else, such as "(a)", fall through and are
            // coded character by character.
            if (ok) {
                if (n >= 0 && n <= 255) codes << QString::number(n);
                continue;
            }
        }
        // A character of the Windows code page stands for its own code.
        const QByteArray octet = QString(jeton.at(0)).toLatin1();
        // Going through unsigned char keeps codes above 127 positive: "é" gives 233, not -23.
        const int c = octet.isEmpty() ? int('?') : static_cast<unsigned char>(octet.at(0));
        codes << QString::number(c);
        // Only the first character was coded; the rest becomes the next token and passes the same
        // tests. "AB" gives 65, then "B" gives 66.
        if (jeton.size() > 1) jetons.insert(i + 1, jeton.mid(1));
    }
    return codes.join(QLatin1Char(' '));
}

QString NombreInvariant(const QString& texte)
{
    QString t = texte.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // An empty field stays empty instead of being stored as "0".
    if (t.isEmpty()) return t;
    // Val accepts only the point as decimal sign, hence the replacement above. The 'g' format
    // drops trailing zeros: "12,50" is stored as "12.5".
    return QString::number(vb::Val(t), 'g', 10);
}

QString NombreRegional(const QString& stocke)
{
    QString t = stocke.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString AvertissementCpi(const QString& cpi2)
{
    // The value is rounded down before the test, so 14.9 warns and is quoted as 14, while 15.7
    // passes. An empty field counts as 0 and warns too.
    const int n = static_cast<int>(std::floor(vb::Val(NombreInvariant(cpi2))));
    if (n >= 15) return {};
    return QStringLiteral("!#Vous avez choisi une police de ") + QString::number(n)
        + QStringLiteral(" car./pouce pour")
        + QStringLiteral("@le mode \"normal\" (polices graphiques de 8 à 12 pts).")
        + QStringLiteral("@@Un nombre de car./pouce inférieur à 15 peut provoquer")
        + QStringLiteral("@une perte de caractères lors de l'édition en mode \"rapide\".");
}

} // namespace print
