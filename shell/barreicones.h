#pragma once
// The icon bar's layout: which buttons of a bar are shown, in which order, and where separators
// stand is not fixed in the window but read from an XML layout per workstation ("MENUICO01.XML"
// for the main bar of workstation 01 in the data folder), else from the program's default layout,
// else from the data folder's. The module reads and writes that document, converts a layout of an
// older form, and edits it (remove, move, place a button or a separator); the window lays its bar
// out from the places it gives (`Places`) after each change.
//
//     <toolbar version="5"><items><item type="bouton" tag="Saisie écritures"/>
//                                 <item type="separateur"/></items></toolbar>

#include "platform/xml/document.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace shell {

inline constexpr int VersionBarre = 5;
inline const QString CleBarrePrincipale = QStringLiteral("MENUICO");
inline const QString MessageBarreAbsente
    = QStringLiteral("i@Impossible de trouver la barre d'icones par défaut.@Une barre d'icones vide va être chargée.");

// One place of the bar, from left to right.
struct PlaceBarre
{
    bool separateur = false;
    QString tag; // the button's tag; "" for a separator
    friend bool operator==(const PlaceBarre&, const PlaceBarre&) = default;
};

class BarreIcones
{
public:
    // Records the bar: the upper-cased name of its button array, the tags of its elements in array
    // order (index = element), and its layout key ("MENUICO" for "BOUTONICO" when none is given,
    // else the array's name). Then opens the layout (ConstruitBarreIcones's first half).
    void ChargeBarreIcones(const QString& nomTableau, const QStringList& tags, bool creation,
        const QString& cle = QString());

    QString Cle() const { return m_cle; }
    QString NomTableau() const { return m_nomTableau; }
    const QStringList& Tags() const { return m_tags; }
    // The three layout files, as Windows paths.
    QString FichierPoste() const;
    QString FichierProgramme() const;
    QString FichierDonnees() const;

    // Loads the first of the three files that loads; converts an older layout; creates the empty
    // layout (saved at once) when none loads and `creation` is set, after the message. False when
    // no document is open.
    bool OuvreDocumentBarre(bool creation);
    // Older layouts (version 4 and below) in the version 5 form, in memory.
    void ConvertitBarreAncienne();
    // Saves to the workstation's file; errors go to the error handler ("Enregistre barre icônes").
    bool EnregistreBarreIcones();

    bool DocumentOuvert() const { return m_ouvert; }
    int Version() const;
    // The places the open layout gives; nothing when no layout is open (the bar stays as it is);
    // none at all for a layout of a later version (the managed buttons stay hidden).
    std::optional<QList<PlaceBarre>> Places() const;

    // The edits, each saved and followed by a rebuild (`Reconstruit`). Places count from 0.
    void SupprimeElementBarre(int place);
    void DeplaceElementBarre(int depuis, int vers);
    void PlaceBoutonBarre(int place, const QString& tag, bool separateur);

    // What the window does to lay the bar out again.
    std::function<void()> Reconstruit;

    qorxml::Document& document() { return m_document; }

private:
    qorxml::Element items() const;
    void reconstruit();

    QString m_nomTableau;
    QStringList m_tags;
    QString m_cle;
    qorxml::Document m_document;
    bool m_ouvert = false;
};

// The module's one bar.
BarreIcones& barreIcones();

} // namespace shell
