/*
 * Reads the chart of accounts file and answers from it without keeping anything between calls.
 * Text passes from raw bytes to complete lines, then to LignePcg entries through decoupe.
 * GetLibPCG searches those entries for the best prefix of an account number, and EntreesArbrePcg
 * turns them round for the tree.
 */
#include "accounts/pcg.h"

#include "core/etat.h"
#include "platform/codepage/codepage.h"
#include "platform/win/chemins.h"

#include <QFile>

namespace accounts {

namespace {

    constexpr qint64 TailleBloc = 5000;

    QString cheminPcg(const QString& chemin)
    {
        return win::cheminLinux(chemin.isEmpty() ? core::programme().RepDonnees + FichierPcg : chemin);
    }

    // The lines followed by their break: each ends at a CR, the next starts two characters on.
    QStringList lignesCompletes(const QString& chemin)
    {
        QFile f(cheminPcg(chemin));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QByteArray octets;
        for (;;) {
            const QByteArray bloc = f.read(TailleBloc);
            // A block that begins with a zero byte ends the reading like the end of the file; a
            // zero further inside a block does not.
            if (bloc.isEmpty() || bloc.at(0) == '\0') break;
            octets += bloc;
        }
        const QString texte = codepage::fromCp1252(octets);
        QStringList lignes;
        for (int debut = 0;;) {
            const int cr = texte.indexOf(u'\r', debut);
            if (cr < 0) break;
            lignes << texte.mid(debut, cr - debut);
            // Skips the CR and the character after it. Text after the last CR is never added, as
            // the search then finds nothing.
            debut = cr + 2;
        }
        return lignes;
    }

    LignePcg decoupe(const QString& ligne, int bang)
    {
        LignePcg l;
        l.numero = ligne.left(bang).trimmed();
        QString reste = ligne.mid(bang + 1);
        const int tilde = reste.indexOf(u'~');
        // The mark is cut off before the labels are split, so it cannot end up in either. A "~"
        // with nothing after it leaves the entry unmarked.
        if (tilde >= 0) {
            const QString marque = reste.mid(tilde + 1, 1);
            l.marquee = !marque.isEmpty() && marque != QStringLiteral("0");
            reste = reste.left(tilde);
        }
        const int barre = reste.indexOf(u'\\');
        l.court = (barre < 0 ? reste : reste.left(barre)).trimmed();
        if (barre >= 0) l.long_ = reste.mid(barre + 1).trimmed();
        return l;
    }

    QString significatif(const QString& compte)
    {
        QString s = compte;
        while (s.size() > 1 && s.endsWith(u'0')) s.chop(1);
        return s;
    }

} // namespace

QList<LignePcg> LitPcg(const QString& chemin)
{
    QList<LignePcg> r;
    for (const QString& ligne : lignesCompletes(chemin)) {
        const int bang = ligne.indexOf(u'!');
        if (bang < 0) break;
        r << decoupe(ligne, bang);
    }
    return r;
}

LibellesPcg GetLibPCG(const QString& compte, bool tous, const QString& chemin)
{
    const QString numero = compte.trimmed();
    if (numero.isEmpty()) return {};
    const QString s = significatif(numero);
    const LignePcg* retenue = nullptr;
    const QList<LignePcg> lignes = LitPcg(chemin);
    for (const LignePcg& l : lignes)
        if (!l.numero.isEmpty() && s.startsWith(l.numero) && (!retenue || l.numero.size() > retenue->numero.size()))
            retenue = &l;
    // The mark is tested after the choice: for 401100 with entries 40 and 401, a marked 401 gives
    // empty labels and does not fall back on 40.
    if (!retenue || (retenue->marquee && !tous)) return {};
    LibellesPcg r;
    r.court = retenue->court.left(LongueurLibelleCourt);
    r.long_ = retenue->long_.left(LongueurLibelleLong);
    if (r.long_.isEmpty()) r.long_ = r.court;
    return r;
}

QList<EntreePcg> EntreesArbrePcg(const QList<LignePcg>& lignes)
{
    QList<EntreePcg> r;
    for (auto it = lignes.crbegin(); it != lignes.crend(); ++it)
        r.append({ it->numero + u' ' + it->court.left(LongueurLibelleCourt), int(it->numero.size()), false });
    // Number lengths 1, 2, 3, 2 give true, true, false, false; the last entry has no successor and
    // keeps false.
    for (int i = 0; i + 1 < r.size(); ++i) r[i].sousEntrees = r[i + 1].niveau > r[i].niveau;
    return r;
}

QString NumeroEntreePcg(const QString& texte)
{
    // Undoes the text built by EntreesArbrePcg: "401 Fournisseurs" gives "401", and a text without
    // a blank is taken whole.
    const int blanc = texte.indexOf(u' ');
    return (blanc < 0 ? texte : texte.left(blanc)).trimmed();
}

} // namespace accounts
