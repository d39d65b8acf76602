#pragma once
// The print engine's side of the edition script: the data sources a script opens (queries and
// tables of the open company, read only; the list being printed; the company record "DefSte"),
// the stop flags, and the engine verbs. The page and block verbs are answered by the parts of
// the engine that draw them, which register them (script::EnregistreVerbe); without them the
// engine answers as for an edition without model: a verb naming a block finds no such block.

#include "platform/dao/dao.h"
#include "print/script.h"

#include <deque>
#include <optional>
#include <map>
#include <vector>
#include <memory>

namespace print {

// A recordset of the data engine walked by a script. Without a current row a field gives the
// empty value of its type: "" for text and memo, 01/01/1980 for a date, 0 for the others.
class SourceRecordset : public script::Source
{
public:
    explicit SourceRecordset(dao::Recordset rs);
    void LitPremier() override;
    void LitSuivant() override;
    void LitPrecedent() override;
    void LitDernier() override;
    bool FinSource() const override;
    bool DebutSource() const override;
    int NbEnregistrements() const override;
    bool Champ(const QString& nom, vb::Variant& valeur) const override;
    int PositionChamp(const QString& nom) const override;
    bool ChampA(int position, vb::Variant& valeur) const override;
    int PositionNomClair(const QString& nom) const override;
    QByteArray Signet() const override;
    bool VaAuSignet(const QByteArray& signet) override;

private:
    bool vide() const;
    mutable dao::Recordset m_rs;
    mutable std::deque<std::pair<QString, dao::Field>> m_champs; // as the script wrote their names
    mutable std::vector<dao::Field> m_parPosition; // every field, in the recordset's order
    mutable int m_nombre = -1;
};

// A query's recordset with the values of the parameters it names (a name absent from the query is
// ignored; a parameter of the query without a value raises Jet's 3061).
dao::Recordset OuvreRequeteParametree(dao::Database db, const QString& sql, const QHash<QString, vb::Variant>& parametres,
    int type, int options = 0);

// A query walked by a script, read as it goes (forward-only), so that a long edition does not
// keep its rows: only the rows whose bookmark was taken are kept (the last GardeesMax of them),
// for the deferred blocks that print on them. A move a forward read cannot make (back, to the
// last row, to a bookmark no longer kept, the count) opens the query again as a snapshot, placed
// on the same row, and the walk goes on there. Bookmarks are the row's position (4 bytes,
// little-endian) and stay valid across that change.
class SourceRequete : public script::Source
{
public:
    static constexpr int GardeesMax = 1024;
    // Raises what OpenRecordset raises; the parameters are those of the job (OuvreRequeteParametree).
    SourceRequete(dao::Database db, const QString& sql, const QHash<QString, vb::Variant>& parametres = {});
    void LitPremier() override;
    void LitSuivant() override;
    void LitPrecedent() override;
    void LitDernier() override;
    bool FinSource() const override;
    bool DebutSource() const override;
    int NbEnregistrements() const override;
    bool Champ(const QString& nom, vb::Variant& valeur) const override;
    int PositionChamp(const QString& nom) const override;
    bool ChampA(int position, vb::Variant& valeur) const override;
    int PositionNomClair(const QString& nom) const override;
    QByteArray Signet() const override;
    bool VaAuSignet(const QByteArray& signet) override;
    QByteArray Position() const override;
    QByteArray SignetRetour() const override;
    bool RevientApresDernier() override;
    bool enInstantane() const { return m_instantane; } // for tests: the query was opened again
    // The same query run again with other parameters, from its first row, for the next job of a
    // run; false when it was opened again as a snapshot, or the design changed since (its fields may
    // have moved): it is then of no more use.
    bool Relance(const QHash<QString, vb::Variant>& parametres);
    // Let go by its job: the rows not read are left, the statement goes back to the connection.
    void Repose();
    const QString& Texte() const { return m_sql; }
    const dao::Database& Base() const { return m_db; }

private:
    void ouvreInstantane(long position); // -1: before the first row
    bool surCopie() const { return m_copie >= 0; }
    mutable dao::Database m_db;
    QString m_sql;
    QHash<QString, vb::Variant> m_parametres;
    mutable dao::Recordset m_rs;
    bool m_instantane = false;
    bool m_vide = false;
    long m_position = 0; // of the recordset's current row; -1 before the first
    long m_copie = -1; // the kept row shown instead, after VaAuSignet
    mutable std::map<long, std::vector<vb::Variant>> m_gardees;
    mutable QHash<QString, int> m_colonnes; // lower-case names, for the kept rows
    int positionParTexte(const QString& nom) const;
    mutable std::deque<std::pair<QString, int>> m_positions; // the fields as the script wrote their names
    mutable std::vector<dao::Field> m_parPosition; // of the recordset open now, in its order
    // The values of the current row read so far: a field is read once per row, however many
    // controls, statistics and statements ask for it. A value is the row's when its mark is the
    // row's turn: a new row only takes the next turn, its values replace the last row's as read.
    mutable std::vector<vb::Variant> m_valeurs;
    mutable std::vector<quint64> m_valeursTours;
    mutable quint64 m_tour = 0;
    mutable long m_valeursPosition = -1;
    mutable int m_valeursOuverture = -1;
    int m_ouvertures = 0; // how many times the query was opened again
    mutable int m_nombre = -1;
};

// At a job's end in a run of jobs: the queries it let go leave their rows not read, their statements
// going back to the connection until the next job runs them again.
void ReposeRequetesSerie();

class MoteurScriptEdition : public script::MoteurScript
{
public:
    vb::Variant Verbe(const QString& nom, QList<vb::Variant>& args) override;
    // A SELECT on the open company's database, read only, as it goes (SourceRequete).
    std::shared_ptr<script::Source> OuvreRequete(const QString& sql) override;
    // A table of the open company by its name (a name holding "]" or a control character is no
    // table's).
    std::shared_ptr<script::Source> OuvreTable(const QString& nom) override;
    // The rows of the list being printed, on a copy of its recordset (the list keeps its row).
    std::shared_ptr<script::Source> ListeCourante() override;
    bool Interrompu() override;
};

std::unique_ptr<script::MoteurScript> creeMoteurScriptEdition();

} // namespace print
