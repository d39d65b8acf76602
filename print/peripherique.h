#pragma once
// The output devices of the print engine as the logic sees them. The windows library gives the
// real ones (printers, PDF files); without it, or without any printer, there is no device and the
// engine uses its default page. Page open and end are explicit states of a device.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace print {

class SurfaceBloc;

// The engine computes on a virtual screen of this resolution, never the real one, so that pages
// break the same on every machine.
inline constexpr int PointsParPouceEcran = 96;

// What a device tells of its page, in its own pixels.
struct MesuresPeripherique
{
    int pointsParPouceX = 600;
    int pointsParPouceY = 600;
    qint32 largeurPhysique = 0;
    qint32 hauteurPhysique = 0;
    qint32 largeurImprimable = 0; // HORZRES
    qint32 hauteurImprimable = 0; // VERTRES
    qint32 decalageGauche = 0;
    qint32 decalageHaut = 0;
};

struct Fonte
{
    QString nom = QStringLiteral("Arial");
    double taille = 10; // points
    bool gras = false;
    bool italique = false;
};

class Peripherique
{
public:
    virtual ~Peripherique() = default;
    virtual MesuresPeripherique mesures() const = 0;
    // The faces the device itself offers.
    virtual QStringList fontes() const { return {}; }
    // Opens the document; fichierSortie (a Linux path) is where a file device writes it.
    // False when it cannot be opened.
    virtual bool debutDocument(const QString& nomDocument, const QString& fichierSortie) = 0;
    virtual bool debutPage() = 0;
    virtual void finPage() = 0;
    // Closes the document; false when the output could not be completed.
    virtual bool finDocument() = 0;
    // Drops the document: a printer job is cancelled, a partial file deleted.
    virtual void abandonne() = 0;
    // Text at (x, y) in device pixels, y being the top of the line; and the width it takes.
    virtual void texte(int x, int y, const QString& texte, const Fonte& fonte) = 0;
    virtual int largeurTexte(const QString& texte, const Fonte& fonte) const = 0;
    // What the blocks of an edition are drawn on, while a page is open; nullptr when the device
    // draws no blocks.
    virtual SurfaceBloc* surface() { return nullptr; }
    // What the blocks are measured on while no page is open (an edition recorded before it is
    // drawn): the fonts measure as they will on the drawing surface. By default that surface.
    virtual SurfaceBloc* surfaceMesure() { return surface(); }
};

// A device that passes everything on to another: what a device adding to one (noting what is
// drawn, failing at the end) derives from, overriding only what it changes.
class PeripheriqueRelais : public Peripherique
{
public:
    explicit PeripheriqueRelais(std::unique_ptr<Peripherique> relaye)
        : m_relaye(std::move(relaye))
    {
    }
    MesuresPeripherique mesures() const override { return m_relaye->mesures(); }
    QStringList fontes() const override { return m_relaye->fontes(); }
    bool debutDocument(const QString& nomDocument, const QString& fichierSortie) override
    {
        return m_relaye->debutDocument(nomDocument, fichierSortie);
    }
    bool debutPage() override { return m_relaye->debutPage(); }
    void finPage() override { m_relaye->finPage(); }
    bool finDocument() override { return m_relaye->finDocument(); }
    void abandonne() override { m_relaye->abandonne(); }
    void texte(int x, int y, const QString& t, const Fonte& fonte) override
    {
        m_relaye->texte(x, y, t, fonte);
    }
    int largeurTexte(const QString& t, const Fonte& fonte) const override
    {
        return m_relaye->largeurTexte(t, fonte);
    }
    SurfaceBloc* surface() override { return m_relaye->surface(); }
    SurfaceBloc* surfaceMesure() override { return m_relaye->surfaceMesure(); }

private:
    std::unique_ptr<Peripherique> m_relaye;
};

// A print queue as the system knows it.
struct InfoImprimante
{
    QString nom;
    QString modele; // make and model
};

enum class GenreSortie { Imprimante, Pdf, Telecopie };

struct DemandePeripherique
{
    GenreSortie genre = GenreSortie::Imprimante;
    QString imprimante; // the queue, for a printer
    bool paysage = false;
};

// Creates the devices and lists the queues; the default has neither.
class FabriquePeripheriques
{
public:
    virtual ~FabriquePeripheriques() = default;
    virtual QList<InfoImprimante> imprimantes() { return {}; }
    virtual QString imprimanteParDefaut() { return {}; }
    virtual std::unique_ptr<Peripherique> cree(const DemandePeripherique& demande)
    {
        (void)demande;
        return nullptr;
    }
};

} // namespace print
