#pragma once
// The page file of a recorded job (preview, document save): a file of characters, positions
// from 1, each page a 32-character header (previous and next header positions as 8 digits, then
// the page's bounding box as four references) followed by its block records. It is written as the
// pages come; a page's records are read back from the file only, one page at a time.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRect>
#include <QString>

namespace print {

inline constexpr int TailleEntetePage = 32;

// One block record of a page: block index, position, style flag, colours, recorded values.
struct BlocPage
{
    int bloc = 0;
    int y = 0;
    bool style = false;
    long fond = -1;
    long texte = -1;
    QByteArray valeurs;
};

class FichierPages
{
public:
    // Creates (or empties) the file; ouvert() says whether that worked.
    explicit FichierPages(const QString& chemin);
    ~FichierPages();
    FichierPages(const FichierPages&) = delete;
    FichierPages& operator=(const FichierPages&) = delete;
    bool ouvert() const { return m_fichier.isOpen(); }
    QString chemin() const { return m_fichier.fileName(); }
    // Opens a page: the previous header gets this one's position as its next.
    bool nouvellePage();
    bool ecrit(const QByteArray& enregistrement);
    // Writes the page's bounding box into its header, and the page into the file.
    bool finPage(const QRect& boite);
    int pages() const { return m_pages; }
    void ferme()
    {
        vide();
        m_fichier.close();
    }

    // Reads the page whose header is at that position: its records, its box and the position of
    // the next page (0 for the last). A record running past its page ends the page. False when
    // the header itself cannot be read.
    static bool lisPage(QIODevice& fichier, qint64 position, qint64& suivante, QRect& boite, QList<BlocPage>& blocs);
    // The pages of the file, following the chain of headers from the first.
    static int comptePages(QIODevice& fichier);

private:
    // Writes what waits in m_tampon; false when the write failed.
    bool vide();
    // Writes `octets` at `pos`, into m_tampon when it falls there.
    bool ecritEn(qint64 pos, const QByteArray& octets);
    // Adds `octets` at the end of the file through m_tampon.
    void ajoute(const QByteArray& octets);

    QFile m_fichier;
    QByteArray m_tampon; // the bytes from m_debutTampon on, not written yet
    qint64 m_debutTampon = 1;
    bool m_echec = false; // a write failed since the last page's end
    qint64 m_entete = 0; // position of the current page's header, 0 before the first
    qint64 m_ecriture = 1; // the next write position
    int m_pages = 0;
};

} // namespace print
