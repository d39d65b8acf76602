/*
 * Decodes fixed-width accounting files. A file's name gives its layout and, for entries, its
 * journal; the layout gives the longest line allowed, which the caller passes to
 * LecteurFixe::ouvre. Each call to suivante then yields one decoded line, to be cut into fields by
 * LitLigneFixe or LitCompteFixe. Cutting relies on one table of positions per entries layout and
 * on a single number reader. The line parsers keep no state; the file reader keeps its buffer,
 * line number and error between calls.
 */
#include "exchange/fixe.h"

#include "core/valeurs.h"
#include "platform/codepage/codepage.h"

namespace exchange {

namespace {

    // The field at `debut` (from 1) of `longueur` characters; empty beyond the line's end.
    QString champ(const QString& ligne, int debut, int longueur)
    {
        return ligne.mid(debut - 1, longueur);
    }

    // Starts count from 1 and the `long` members are widths. The fields follow one another without
    // a gap, so moving one moves the next: in ECR the label starts at 24 and takes 60, which puts
    // the debit at 84. A `drapeau` of 0 means that the layout has no such flag.
    struct Positions
    {
        int libelle, longLibelle, debit, credit, longMontant, echeances, longEcheances, analytique,
            longAnalytique, drapeau;
    };
    const Positions& positions(DispositionFixe d)
    {
        static const Positions asiw { 26, 26, 52, 62, 10, 72, 160, 232, 120, 0 };
        static const Positions br { 26, 30, 56, 71, 15, 86, 210, 296, 350, 646 };
        static const Positions ecr { 24, 60, 84, 104, 20, 124, 260, 384, 400, 891 };
        // Any value other than ASIW and BR gets the ECR positions, Plan and Aucune included, so
        // the caller must have ruled those out.
        return d == DispositionFixe::ASIW ? asiw : d == DispositionFixe::BR ? br : ecr;
    }

    // A due amount of the ECR layout: a first character that reads as 0 (blank, "+" or "0") is
    // not part of it; a "-" keeps its sign.
    double montantEcheanceECR(const QString& t)
    {
        if (t.isEmpty()) return 0;
        const QChar c = t.at(0);
        if (c == u'-') return -NombreFixe(t.mid(1));
        // The rest is read as a number of its own, so a sign after the dropped blank still counts:
        // " -12,5" gives -12.5 and "+12,5" gives 12.5.
        if (c == u' ' || c == u'+' || c == u'0') return NombreFixe(t.mid(1));
        return NombreFixe(t);
    }

} // namespace

double NombreFixe(const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty()) return 0;
    QString n = t;
    n.replace(u',', u'.');
    bool ok = false;
    const double x = n.toDouble(&ok);
    return ok ? x : core::ValNum(vb::Variant(n));
}

DispositionFixe DispositionDuNom(const QString& nom)
{
    const QString n = nom.toUpper();
    // Only the beginning of the name counts, not its extension: "ecran.txt" is taken for an ECR
    // file.
    if (n.startsWith(QLatin1String("PLANCW"))) return DispositionFixe::Plan;
    if (n.startsWith(QLatin1String("AS"))) return DispositionFixe::ASIW;
    if (n.startsWith(QLatin1String("BR"))) return DispositionFixe::BR;
    if (n.startsWith(QLatin1String("EC"))) return DispositionFixe::ECR;
    return DispositionFixe::Aucune;
}

QString JournalDuNom(DispositionFixe disposition, const QString& nom)
{
    QString j;
    switch (disposition) {
    case DispositionFixe::ASIW:
        // "ASIWVE01.DAT" gives "VE". A name under 8 characters has no journal, which also keeps
        // the start from going negative.
        j = nom.size() >= 8 ? nom.mid(nom.size() - 8, 2) : QString();
        break;
    case DispositionFixe::BR: {
        const qsizetype point = nom.lastIndexOf(u'.');
        const qsizetype fin = point < 0 ? nom.size() : point;
        // Both bounds follow the dot, so a short name gives what it has: "BRVE01.DAT" gives "VE01"
        // and "BR1.DAT" gives "BR1".
        j = nom.mid(std::max<qsizetype>(0, fin - 4), std::min<qsizetype>(4, fin));
        break;
    }
    case DispositionFixe::ECR:
        j = nom.size() >= 8 ? nom.mid(nom.size() - 8, 4) : QString();
        break;
    default:
        break;
    }
    return j.trimmed().toUpper();
}

int LongueurFixe(DispositionFixe disposition)
{
    switch (disposition) {
    case DispositionFixe::ASIW:
        return 351;
    case DispositionFixe::BR:
        return 688;
    case DispositionFixe::ECR:
        return 920;
    case DispositionFixe::Plan:
        return 308;
    default:
        return 0;
    }
}

int LongueurMaxFixe(DispositionFixe disposition)
{
    // The last origin field starts at 1133 and takes 120 characters, so it ends at 1252.
    return disposition == DispositionFixe::ECR ? 1252 : LongueurFixe(disposition);
}

LigneFixe LitLigneFixe(DispositionFixe d, const QString& ligne)
{
    LigneFixe l;
    const Positions& p = positions(d);
    l.reference = champ(ligne, 1, 8).trimmed();
    l.compte = champ(ligne, 9, 9).trimmed();
    l.date = champ(ligne, 18, 6).trimmed();
    // Unlike the other texts of the line, the label keeps its surrounding blanks.
    l.libelle = champ(ligne, p.libelle, p.longLibelle);
    l.debit = NombreFixe(champ(ligne, p.debit, p.longMontant));
    l.credit = NombreFixe(champ(ligne, p.credit, p.longMontant));

    // Due dates: a date of 6 characters and an amount of 10 (20 in ECR), every whole entry.
    const QString ech = champ(ligne, p.echeances, p.longEcheances);
    l.echeancesVides = ech.trimmed().isEmpty();
    const int longMontantEch = d == DispositionFixe::ECR ? 20 : 10;
    // Steps of 16, or 26 in ECR, give at most 10 entries in ASIW (160), 13 in BR (210, with 2
    // characters left over) and 10 in ECR (260). Blank entries are kept, so an index is still the
    // entry's rank in the field.
    const int pasEch = 6 + longMontantEch;
    if (!l.echeancesVides)
        for (int i = 0; i + pasEch <= p.longEcheances && i + pasEch <= ech.size(); i += pasEch) {
            const QString montant = ech.mid(i + 6, longMontantEch);
            l.echeances.append({ ech.mid(i, 6).trimmed(),
                d == DispositionFixe::ECR ? montantEcheanceECR(montant) : NombreFixe(montant) });
        }

    // Analytic split: ASIW post 2 and amount 10; BR and ECR post 8 and amount at 21 to 40.
    const QString ana = champ(ligne, p.analytique, p.longAnalytique);
    l.ventilationVide = ana.trimmed().isEmpty();
    const bool asiw = d == DispositionFixe::ASIW;
    const int pasAna = asiw ? 12 : 40;
    if (!l.ventilationVide)
        for (int i = 0; i + pasAna <= p.longAnalytique && i + pasAna <= ana.size(); i += pasAna) {
            const QString poste = (asiw ? ana.mid(i, 2) : ana.mid(i, 8)).trimmed().toUpper();
            // Blank posts are dropped, so an index in the list is not a rank in the field, unlike
            // the due dates.
            if (poste.isEmpty()) continue;
            l.ventilations.append({ poste, NombreFixe(asiw ? ana.mid(i + 2, 10) : ana.mid(i + 20, 20)) });
        }

    if (p.drapeau) l.drapeauEcheance = champ(ligne, p.drapeau, 1) == QLatin1String("1");
    // The fields from 923 on lie past the standard 920 characters; on a line of that length they
    // read empty.
    if (d == DispositionFixe::ECR) {
        l.devise = champ(ligne, 784, 8).trimmed().toUpper();
        l.valeurDevise = NombreFixe(champ(ligne, 792, 20));
        l.libPiece = champ(ligne, 812, 60).trimmed();
        l.nouvellePiece = int(NombreFixe(champ(ligne, 872, 1))) == 1;
        l.qte = NombreFixe(champ(ligne, 873, 15));
        l.unite = champ(ligne, 888, 3).trimmed();
        l.logiciel = champ(ligne, 923, 60).trimmed();
        l.dossier = champ(ligne, 983, 60).trimmed();
        l.typePiece = champ(ligne, 1043, 60).trimmed();
        const double dgi = NombreFixe(champ(ligne, 1103, 30));
        // The identifier passes through a number, so leading zeros are lost ("000123" gives "123")
        // and a blank or zero field gives an empty text.
        l.identDGI = dgi == 0 ? QString() : QString::number(dgi, 'f', 0);
        l.info = champ(ligne, 1133, 120).trimmed();
    }
    return l;
}

CompteFixe LitCompteFixe(const QString& ligne)
{
    CompteFixe c;
    c.compte = champ(ligne, 1, 9).trimmed();
    c.nom = champ(ligne, 10, 30).trimmed();
    c.tva = NombreFixe(champ(ligne, 40, 5));
    c.adresse = champ(ligne, 45, 30).trimmed();
    c.suite = champ(ligne, 75, 30).trimmed();
    c.codePostal = champ(ligne, 105, 10).trimmed();
    c.ville = champ(ligne, 115, 25).trimmed();
    c.identifiant = champ(ligne, 140, 20).trimmed();
    c.civilite = champ(ligne, 160, 15).trimmed();
    c.interlocuteur = champ(ligne, 175, 30).trimmed();
    c.telephone = champ(ligne, 205, 30).trimmed();
    c.fax = champ(ligne, 235, 30).trimmed();
    c.pays = champ(ligne, 265, 20).trimmed();
    const QString options = champ(ligne, 303, 6).toUpper();
    // Six characters are cut but only five are options. A line that stops early leaves the
    // remaining ones off.
    for (int i = 0; i < 5; ++i)
        c.options[i] = i < options.size() && options.at(i) == u'O';
    return c;
}

bool LecteurFixe::ouvre(const QString& chemin, int longueurMax, QString& raison, bool dos)
{
    m_dos = dos;
    m_chemin = chemin;
    m_max = longueurMax;
    // Everything left by a previous file is reset, so one reader can be opened again on another
    // file.
    m_numero = 0;
    m_erreur.clear();
    m_fichier.close();
    m_fichier.setFileName(chemin);
    if (!m_fichier.open(QIODevice::ReadOnly)) {
        raison = QStringLiteral("Fichier %1 : illisible.").arg(chemin);
        return false;
    }
    m_taille = m_fichier.size();
    if (m_taille > kTailleMaxFixe) {
        raison = QStringLiteral("Fichier %1 : trop volumineux (plus de 2 Go).").arg(chemin);
        m_fichier.close();
        return false;
    }
    // The line, its end and one more byte: enough to see a line over the bound.
    m_tampon.resize(m_max + 4);
    return true;
}

bool LecteurFixe::suivante(QString& ligne)
{
    // An error is lasting: after a line over the bound, each call returns false until the next
    // ouvre.
    if (!m_fichier.isOpen() || !m_erreur.isEmpty()) return false;
    // QFile::readLine stores one byte less than the size given, for its closing zero. With a bound
    // of 351 the buffer has 355 bytes and takes 354, so a line of 352 with its CR LF is still read
    // whole and found too long.
    const qint64 n = m_fichier.readLine(m_tampon.data(), m_tampon.size());
    if (n <= 0) return false;
    ++m_numero;
    qint64 fin = n;
    // A last line without a line break is accepted, provided the end of the file has been reached.
    const bool complete = m_tampon.at(fin - 1) == '\n';
    if (complete) --fin;
    if (fin > 0 && m_tampon.at(fin - 1) == '\r') --fin;
    // A carriage return alone before a line break still ends the line.
    if (fin > m_max || (!complete && !m_fichier.atEnd())) {
        m_erreur = QStringLiteral("Fichier %1, ligne %2 : la ligne dépasse %3 caractères.")
                       .arg(m_chemin)
                       .arg(m_numero)
                       .arg(m_max);
        return false;
    }
    // fromRawData does not copy the bytes, so they must be decoded before the next read overwrites
    // the buffer.
    ligne = codepage::decode(QByteArray::fromRawData(m_tampon.constData(), fin),
        m_dos ? codepage::Page::Oem850 : codepage::Page::Windows1252);
    return true;
}

} // namespace exchange
