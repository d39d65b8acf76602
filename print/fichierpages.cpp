#include "print/fichierpages.h"

#include "print/modele.h"

#include <algorithm>

namespace print {

namespace {

    QByteArray position(qint64 p) { return QByteArray::number(p).rightJustified(8, '0').right(8); }

    bool ecritEn(QFile& f, qint64 pos, const QByteArray& octets)
    {
        return f.seek(pos - 1) && f.write(octets) == octets.size();
    }

    // The next header named by the header at `pos`, 0 for none: a next page starts after this
    // page's header, never within it nor before it.
    qint64 enteteSuivant(const QByteArray& entete, qint64 pos)
    {
        bool ok = false;
        const qint64 suivante = entete.mid(8, 8).toLongLong(&ok);
        return ok && suivante >= pos + TailleEntetePage ? suivante : 0;
    }

    // A coordinate of a page's box: the writer writes none below 0, nor one a page could not hold.
    qint32 coordonnee(const QByteArray& reference)
    {
        return std::clamp(DecodeReference(reference), 0, 1 << 24);
    }

} // namespace

FichierPages::FichierPages(const QString& chemin)
    : m_fichier(chemin)
{
    if (!m_fichier.open(QIODevice::ReadWrite | QIODevice::Truncate)) return;
    m_fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool FichierPages::nouvellePage()
{
    if (!ouvert()) return false;
    if (m_entete > 0 && !ecritEn(m_fichier, m_entete + 8, position(m_ecriture))) return false;
    const QByteArray entete = position(m_entete) + QByteArray(8, '0') + QByteArray(16, '0');
    if (!ecritEn(m_fichier, m_ecriture, entete)) return false;
    m_entete = m_ecriture;
    m_ecriture += TailleEntetePage;
    ++m_pages;
    return true;
}

bool FichierPages::ecrit(const QByteArray& enregistrement)
{
    if (!ouvert() || m_entete == 0 || !ecritEn(m_fichier, m_ecriture, enregistrement)) return false;
    m_ecriture += enregistrement.size();
    return true;
}

bool FichierPages::finPage(const QRect& boite)
{
    if (!ouvert() || m_entete == 0) return false;
    QByteArray b;
    for (int v : { boite.left(), boite.top(), boite.left() + boite.width(), boite.top() + boite.height() })
        b += EncodeReference(quint32(std::max(0, v)));
    const bool ok = ecritEn(m_fichier, m_entete + 16, b);
    m_fichier.flush();
    return ok;
}

int FichierPages::comptePages(QIODevice& f)
{
    int pages = 0;
    qint64 pos = 1;
    while (pos > 0 && pos + TailleEntetePage - 1 <= f.size() && f.seek(pos - 1)) {
        const QByteArray entete = f.read(TailleEntetePage);
        if (entete.size() != TailleEntetePage) break;
        ++pages;
        pos = enteteSuivant(entete, pos);
    }
    return pages;
}

bool FichierPages::lisPage(QIODevice& f, qint64 pos, qint64& suivante, QRect& boite, QList<BlocPage>& blocs)
{
    blocs.clear();
    suivante = 0;
    if (pos < 1 || !f.seek(pos - 1)) return false;
    const QByteArray entete = f.read(TailleEntetePage);
    if (entete.size() != TailleEntetePage) return false;
    suivante = enteteSuivant(entete, pos);
    const qint32 g = coordonnee(entete.mid(16, 4));
    const qint32 h = coordonnee(entete.mid(20, 4));
    boite = QRect(QPoint(g, h), QPoint(coordonnee(entete.mid(24, 4)) - 1, coordonnee(entete.mid(28, 4)) - 1));
    const qint64 fin = suivante > 0 ? suivante - 1 : f.size();
    qint64 p = pos - 1 + TailleEntetePage;
    constexpr int kTeteBloc = 1 + 5 * 4;
    while (p + kTeteBloc <= fin) {
        if (!f.seek(p)) break;
        const QByteArray tete = f.read(kTeteBloc);
        if (tete.size() != kTeteBloc) break;
        BlocPage b;
        b.bloc = quint8(tete.at(0));
        b.y = DecodeReference(tete.mid(1, 4));
        b.style = DecodeReference(tete.mid(5, 4)) == 1;
        b.fond = DecodeReference(tete.mid(9, 4));
        b.texte = DecodeReference(tete.mid(13, 4));
        const qint32 n = DecodeReference(tete.mid(17, 4));
        if (n < 0 || n > fin - p - kTeteBloc) break; // a record cut short ends its page
        b.valeurs = f.read(n);
        if (b.valeurs.size() != n) break;
        blocs << b;
        p += kTeteBloc + n;
    }
    return true;
}

} // namespace print
