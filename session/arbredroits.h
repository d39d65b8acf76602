#pragma once
// The rights tree: the catalogue of the options a user may be granted, as the rights window
// shows it, kept in table SysGroupe of the data folder's master database. Its branches follow
// the main window's menus (a title, then each item that opens a sub-menu), labelled with their
// captions without "&"; every option 1 to 148 is a leaf, under the branch of the menu that starts
// it, or of the area that uses it when no menu item does.
//
// ArbreDroits is the tree's state in the rights window: which leaves are granted (picture
// "feuille") or not ("nonselec"), which branches are open ("ouvert", else "fermé"), and the
// user's rights text ("/n/" for each refused option) it stands for.

#include "core/schema.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace dao {
class Database;
}

namespace session {

struct NoeudDroits
{
    int code = 0; // the option number for a leaf; PremierCodeBranche and above for a branch
    int parent = 0; // 0 at the root
    QString libelle;
    bool feuille = false;
    bool operator==(const NoeudDroits&) const = default;
};
constexpr int PremierCodeBranche = 1000;

inline const QString TableGroupeDroits = QStringLiteral("SysGroupe");

// The catalogue tree, each parent before its children.
QList<NoeudDroits> ContenuGroupeDroits();
// Table SysGroupe of the master database, its rows the catalogue tree.
void declareGroupeDroits(core::schema::Registre& r);
// The tree of SysGroupe (read through its index "Primaire"), each parent before its children,
// children in the order of their codes. Errors reach the caller.
QList<NoeudDroits> LitGroupeDroits(dao::Database& db);

inline const QString ImageOuvert = QStringLiteral("ouvert");
inline const QString ImageFerme = QStringLiteral("fermé");
inline const QString ImageFeuille = QStringLiteral("feuille");
inline const QString ImageNonSelec = QStringLiteral("nonselec");

class ArbreDroits
{
public:
    // Every leaf granted, every branch closed.
    void charge(const QList<NoeudDroits>& noeuds);
    const QList<NoeudDroits>& noeuds() const { return m_noeuds; }

    bool existe(int code) const { return m_index.contains(code); }
    bool estFeuille(int code) const;
    bool accorde(int code) const { return m_accordes.contains(code); }
    void accorde(int code, bool v);
    // A leaf switches between granted and not; false for a branch or an unknown code.
    bool bascule(int code);
    // Every leaf below a branch, at any depth; the leaves changed.
    QList<int> fixeSous(int branche, bool accorde);
    void fixeTout(bool accorde);
    bool uneAccordee() const { return !m_accordes.isEmpty(); }

    bool ouvert(int code) const { return m_ouverts.contains(code); }
    void ouvert(int code, bool v);
    // "ouvert" or "fermé" for a branch, "feuille" or "nonselec" for a leaf.
    QString image(int code) const;

    // The rights text: every leaf not granted as "/n/", in the order of the option numbers.
    QString droitsRefuses() const;
    // The leaves from a rights text: granted unless it holds "/n/".
    void appliqueDroits(const QString& droits);

private:
    QList<NoeudDroits> m_noeuds;
    QHash<int, qsizetype> m_index;
    QHash<int, QList<int>> m_enfants;
    QSet<int> m_accordes;
    QSet<int> m_ouverts;
};

} // namespace session
