#include "print/fichierpages.h"

#include "print/modele.h"

#include <algorithm>

namespace print {

namespace {

    QByteArray positionEnTexte(qint64 p)
    {
        return QByteArray::number(p).rightJustified(8, '0').right(8);
    }

    bool ecritEnFichier(QFile& f, qint64 pos, const QByteArray& octets)
    {
        return f.seek(pos - 1) && f.write(octets) == octets.size();
    }

    // More than this waiting (a page of many records, an output whose pages are never ended) is
    // written at once.
    constexpr qsizetype TailleTamponMaxi = 1 << 20;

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

FichierPages::~FichierPages()
{
    vide();
}

bool FichierPages::vide()
{
    if (m_tampon.isEmpty()) return true;
    const bool ok = ouvert() && ecritEnFichier(m_fichier, m_debutTampon, m_tampon);
    m_tampon.clear();
    if (!ok) m_echec = true;
    return ok;
}

bool FichierPages::ecritEn(qint64 pos, const QByteArray& octets)
{
    if (!m_tampon.isEmpty() && pos >= m_debutTampon && pos + octets.size() <= m_debutTampon + m_tampon.size()) {
        m_tampon.replace(pos - m_debutTampon, octets.size(), octets);
        return true;
    }
    return ecritEnFichier(m_fichier, pos, octets);
}

void FichierPages::ajoute(const QByteArray& octets)
{
    if (m_tampon.isEmpty()) m_debutTampon = m_ecriture;
    m_tampon += octets;
    m_ecriture += octets.size();
    if (m_tampon.size() > TailleTamponMaxi) vide();
}

bool FichierPages::nouvellePage()
{
    if (!ouvert()) return false;
    if (m_entete > 0 && !ecritEn(m_entete + 8, positionEnTexte(m_ecriture))) return false;
    const QByteArray entete = positionEnTexte(m_entete) + QByteArray(8, '0') + QByteArray(16, '0');
    m_entete = m_ecriture;
    ajoute(entete);
    ++m_pages;
    return !m_echec;
}

bool FichierPages::ecrit(const QByteArray& enregistrement)
{
    if (!ouvert() || m_entete == 0 || m_echec) return false;
    ajoute(enregistrement);
    return !m_echec;
}

bool FichierPages::finPage(const QRect& boite)
{
    if (!ouvert() || m_entete == 0) return false;
    QByteArray b;
    for (int v : { boite.left(), boite.top(), boite.left() + boite.width(), boite.top() + boite.height() })
        b += EncodeReference(quint32(std::max(0, v)));
    const bool ok = ecritEn(m_entete + 16, b) && vide() && !m_echec;
    m_echec = false;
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
    // A damaged header may name a next page far past the end: the read reserves what it asks for.
    const qint64 fin = std::min(suivante > 0 ? suivante - 1 : f.size(), f.size());
    const qint64 debut = pos - 1 + TailleEntetePage;
    // The page's records in one read: they are all kept in `blocs` anyway.
    const QByteArray page = fin > debut ? f.read(fin - debut) : QByteArray();
    constexpr int kTeteBloc = 1 + 5 * 4;
    qint64 p = 0;
    while (p + kTeteBloc <= page.size()) {
        const char* tete = page.constData() + p;
        const auto reference = [tete](int i) { return DecodeReference(QByteArray::fromRawData(tete + i, 4)); };
        BlocPage b;
        b.bloc = quint8(tete[0]);
        b.y = reference(1);
        b.style = reference(5) == 1;
        b.fond = reference(9);
        b.texte = reference(13);
        const qint32 n = reference(17);
        if (n < 0 || n > page.size() - p - kTeteBloc) break; // a record cut short ends its page
        b.valeurs = page.mid(p + kTeteBloc, n);
        blocs << b;
        p += kTeteBloc + n;
    }
    return true;
}

} // namespace print
