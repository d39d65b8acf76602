#include "print/moteurscript.h"

#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/vb/dates.h"
#include "print/deroulement.h"
#include "print/etat.h"
#include "print/imprimante.h"
#include "print/page.h"

namespace print {

namespace {
    // The verbs that name blocks of the model (their first argument).
    const QStringList VerbesDeBlocs { QStringLiteral("IMPRIMEBLOCS"), QStringLiteral("ENREGISTREDEFINITIONPAGE"),
        QStringLiteral("MODIFBLOC"), QStringLiteral("ASSOCIERLIGNETYPE"), QStringLiteral("HAUTEURBLOCS"),
        QStringLiteral("ESPACEINSUFFISANT"), QStringLiteral("BLOCVIDE"), QStringLiteral("NOMBRELIGNESBLOC"),
        QStringLiteral("NOMBREREPETITIONSBLOC"), QStringLiteral("ATTRIBUTSBLOC") };

    // The first block a block list names: "Detail,(TotalJournal)", "HautPage...BasPage".
    QString premierBloc(const QString& liste)
    {
        QString nom = liste.section(u',', 0, 0).section(QStringLiteral("..."), 0, 0).trimmed();
        nom.remove(u'(');
        nom.remove(u')');
        return nom.trimmed();
    }

    std::shared_ptr<script::Source> sourceDeJeu(dao::Recordset rs)
    {
        if (rs.isNothing()) return {};
        return std::make_shared<SourceRecordset>(std::move(rs));
    }

    // A field's value without a current row.
    vb::Variant valeurSansLigne(int type)
    {
        switch (type) {
        case dao::dbText:
        case dao::dbMemo:
            return vb::Variant(QString());
        case dao::dbDate:
            return vb::Variant(vb::DateSerial(1980, 1, 1));
        default:
            return vb::Variant(0);
        }
    }

    // A script names its fields with the same texts row after row: found by those texts first.
    const dao::Field* champParTexte(
        std::deque<std::pair<QString, dao::Field>>& champs, dao::Recordset& rs, const QString& nom)
    {
        for (const auto& [texte, f] : champs)
            if (texte.constData() == nom.constData() || texte == nom) return &f;
        if (!rs.fields().contains(nom)) return nullptr;
        champs.emplace_back(nom, rs(nom));
        return &champs.back().second;
    }

    // The position of a field among a recordset's, without regard to case as names are found.
    int positionChamp(const dao::Recordset& rs, const QString& nom)
    {
        const dao::Fields champs = rs.fields();
        const int n = champs.Count();
        for (int i = 0; i < n; ++i)
            if (champs(i).Name().compare(nom, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }

    // The position of the field whose table field has that display name (its "NomClair"
    // property), without regard to case; -1 when none or when the base cannot say.
    int positionNomClair(const dao::Database& db, const dao::Recordset& rs, const QString& nom)
    {
        if (nom.isEmpty() || db.isNothing()) return -1;
        try {
            const dao::Fields champs = rs.fields();
            const int n = champs.Count();
            for (int i = 0; i < n; ++i) {
                const dao::Field f = champs(i);
                const QString table = f.SourceTable();
                const QString champ = f.SourceField().isEmpty() ? f.Name() : f.SourceField();
                if (table.isEmpty()) continue;
                try {
                    const vb::Variant clair
                        = db.tableDefs()(table).fields()(champ).properties()(QStringLiteral("NomClair")).Value();
                    if (vb::CStr(clair).compare(nom, Qt::CaseInsensitive) == 0) return i;
                } catch (const vb::Erreur&) {
                    // no display name for this one
                }
            }
        } catch (const vb::Erreur&) {
        }
        return -1;
    }

    // The field at a position, its handle kept with the others of the recordset.
    const dao::Field* champA(std::vector<dao::Field>& parPosition, const dao::Recordset& rs, int position)
    {
        if (parPosition.empty()) {
            const dao::Fields champs = rs.fields();
            const int n = champs.Count();
            parPosition.reserve(std::size_t(n));
            for (int i = 0; i < n; ++i)
                parPosition.push_back(champs(i));
        }
        if (position < 0 || std::size_t(position) >= parPosition.size()) return nullptr;
        return &parPosition[std::size_t(position)];
    }

    QByteArray signetPosition(long position)
    {
        const quint32 p = quint32(position);
        const char octets[4] = { char(p & 0xFF), char((p >> 8) & 0xFF), char((p >> 16) & 0xFF), char((p >> 24) & 0xFF) };
        return QByteArray(octets, 4);
    }

    long positionSignet(const QByteArray& signet)
    {
        if (signet.size() != 4) return -1;
        const auto o = [&signet](int i) { return quint32(quint8(signet[i])) << (8 * i); };
        const quint32 p = o(0) | o(1) | o(2) | o(3);
        return p > quint32(INT32_MAX) ? -1 : long(p);
    }

    dao::Database baseDossier()
    {
        return core::base().DbDossier;
    }
} // namespace

SourceRecordset::SourceRecordset(dao::Recordset rs)
    : m_rs(std::move(rs))
{
}

bool SourceRecordset::vide() const
{
    return m_rs.Bof() && m_rs.Eof();
}

void SourceRecordset::LitPremier()
{
    if (!vide()) m_rs.MoveFirst();
}

void SourceRecordset::LitSuivant()
{
    if (!m_rs.Eof()) m_rs.MoveNext();
}

void SourceRecordset::LitPrecedent()
{
    if (!m_rs.Bof()) m_rs.MovePrevious();
}

void SourceRecordset::LitDernier()
{
    if (!vide()) m_rs.MoveLast();
}

bool SourceRecordset::FinSource() const
{
    return m_rs.Eof();
}

bool SourceRecordset::DebutSource() const
{
    return m_rs.Bof();
}

int SourceRecordset::NbEnregistrements() const
{
    // A snapshot counts only the rows it has reached: the count is taken at its end, on a copy.
    if (m_nombre < 0) {
        dao::Recordset copie = m_rs.Clone();
        if (!(copie.Bof() && copie.Eof())) copie.MoveLast();
        m_nombre = static_cast<int>(copie.RecordCount());
    }
    return m_nombre;
}

bool SourceRecordset::Champ(const QString& nom, vb::Variant& valeur) const
{
    const dao::Field* champ = champParTexte(m_champs, m_rs, nom);
    if (!champ) return false;
    valeur = m_rs.Eof() || m_rs.Bof() ? valeurSansLigne(champ->Type()) : champ->Value();
    return true;
}

int SourceRecordset::PositionChamp(const QString& nom) const
{
    return positionChamp(m_rs, nom);
}

int SourceRecordset::PositionNomClair(const QString& nom) const
{
    return positionNomClair(m_rs.Parent(), m_rs, nom);
}

bool SourceRecordset::ChampA(int position, vb::Variant& valeur) const
{
    const dao::Field* champ = champA(m_parPosition, m_rs, position);
    if (!champ) return false;
    valeur = m_rs.Eof() || m_rs.Bof() ? valeurSansLigne(champ->Type()) : champ->Value();
    return true;
}

QByteArray SourceRecordset::Signet() const
{
    if (m_rs.Eof() || m_rs.Bof() || !m_rs.Bookmarkable()) return {};
    return m_rs.Bookmark();
}

bool SourceRecordset::VaAuSignet(const QByteArray& signet)
{
    if (signet.isEmpty() || !m_rs.Bookmarkable()) return false;
    try {
        m_rs.setBookmark(signet);
    } catch (const vb::Erreur&) {
        return false;
    }
    return true;
}

dao::Recordset OuvreRequeteParametree(dao::Database db, const QString& sql, const QHash<QString, vb::Variant>& parametres,
    int type, int options)
{
    if (parametres.isEmpty()) return db.OpenRecordset(sql, type, options);
    dao::QueryDef q = db.CreateQueryDef(QString(), sql);
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        q.setParameter(it.key(), it.value());
    return q.OpenRecordset(type, options);
}

SourceRequete::SourceRequete(dao::Database db, const QString& sql, const QHash<QString, vb::Variant>& parametres)
    : m_db(std::move(db))
    , m_sql(sql)
    , m_parametres(parametres)
    , m_rs(OuvreRequeteParametree(m_db, sql, m_parametres, dao::dbOpenForwardOnly, dao::dbReadOnly))
{
    m_vide = m_rs.Eof();
}

bool SourceRequete::Relance(const QHash<QString, vb::Variant>& parametres)
{
    if (m_instantane) return false;
    m_parametres = parametres;
    // Described again (the design changed): its fields may have moved, and what was found on this
    // source with them; a new source is opened instead.
    if (!m_rs.Relance(parametres)) return false;
    m_vide = m_rs.Eof();
    m_position = 0;
    m_copie = -1;
    m_gardees.clear();
    ++m_ouvertures;
    m_valeursPosition = -1;
    m_nombre = -1;
    return true;
}

void SourceRequete::Repose()
{
    m_gardees.clear();
    m_valeurs.clear();
    m_valeursTours.clear();
    m_valeursPosition = -1;
    if (!m_instantane) m_rs.LaisseLaSuite();
}

void SourceRequete::ouvreInstantane(long position)
{
    m_parPosition.clear();
    ++m_ouvertures;
    if (!m_instantane) m_rs.Close();
    m_rs = OuvreRequeteParametree(m_db, m_sql, m_parametres, dao::dbOpenSnapshot, dao::dbReadOnly);
    m_instantane = true;
    m_copie = -1;
    m_vide = m_rs.Bof() && m_rs.Eof();
    if (m_vide) {
        m_position = 0;
        return;
    }
    m_rs.MoveFirst();
    if (position < 0) {
        m_rs.MovePrevious();
        m_position = -1;
        return;
    }
    if (position > 0) m_rs.Move(position);
    m_position = position;
}

void SourceRequete::LitPremier()
{
    if (m_vide) return;
    if (m_instantane) {
        m_rs.MoveFirst();
        m_position = 0;
        return;
    }
    m_copie = -1;
    if (m_position != 0) ouvreInstantane(0);
}

void SourceRequete::LitSuivant()
{
    if (surCopie()) {
        const long suivante = m_copie + 1;
        m_copie = -1;
        if (suivante != m_position) ouvreInstantane(suivante);
        return;
    }
    if (m_rs.Eof()) return;
    m_rs.MoveNext();
    ++m_position;
}

void SourceRequete::LitPrecedent()
{
    if (m_instantane) {
        if (m_rs.Bof()) return;
        m_rs.MovePrevious();
        --m_position;
        return;
    }
    if (m_vide) return;
    ouvreInstantane((surCopie() ? m_copie : m_position) - 1);
}

void SourceRequete::LitDernier()
{
    if (m_vide) return;
    if (!m_instantane) ouvreInstantane(0);
    m_rs.MoveLast();
    m_position = long(m_rs.RecordCount()) - 1;
}

bool SourceRequete::FinSource() const
{
    return !surCopie() && m_rs.Eof();
}

bool SourceRequete::DebutSource() const
{
    return !surCopie() && m_rs.Bof();
}

int SourceRequete::NbEnregistrements() const
{
    if (m_nombre >= 0) return m_nombre;
    if (m_instantane) {
        dao::Recordset copie = m_rs.Clone();
        if (!(copie.Bof() && copie.Eof())) copie.MoveLast();
        m_nombre = static_cast<int>(copie.RecordCount());
        return m_nombre;
    }
    // Counted on a read of its own, which keeps no rows either.
    dao::Recordset compte = OuvreRequeteParametree(m_db, m_sql, m_parametres, dao::dbOpenForwardOnly, dao::dbReadOnly);
    int n = 0;
    for (; !compte.Eof(); compte.MoveNext())
        ++n;
    compte.Close();
    m_nombre = n;
    return m_nombre;
}

bool SourceRequete::Champ(const QString& nom, vb::Variant& valeur) const
{
    if (surCopie()) {
        const auto colonne = m_colonnes.constFind(nom.toLower());
        if (colonne == m_colonnes.constEnd()) return false;
        valeur = m_gardees.at(m_copie).at(std::size_t(*colonne));
        return true;
    }
    return ChampA(positionParTexte(nom), valeur);
}

int SourceRequete::positionParTexte(const QString& nom) const
{
    // The script names a field with the same text each time: known by its address first.
    for (const auto& [texte, position] : m_positions)
        if (texte.constData() == nom.constData() && texte.size() == nom.size()) return position;
    for (const auto& [texte, position] : m_positions)
        if (texte == nom) return position;
    const int position = PositionChamp(nom);
    if (position >= 0) m_positions.emplace_back(nom, position);
    return position;
}

int SourceRequete::PositionChamp(const QString& nom) const
{
    // The same query opened again as a snapshot keeps its fields in the same order.
    return positionChamp(m_rs, nom);
}

int SourceRequete::PositionNomClair(const QString& nom) const
{
    return positionNomClair(m_db, m_rs, nom);
}

bool SourceRequete::ChampA(int position, vb::Variant& valeur) const
{
    if (surCopie()) {
        const std::vector<vb::Variant>& ligne = m_gardees.at(m_copie);
        if (position < 0 || std::size_t(position) >= ligne.size()) return false;
        valeur = ligne[std::size_t(position)];
        return true;
    }
    // A field of the row already read: the row it was read on is still the current one.
    if (m_valeursPosition == m_position && m_valeursOuverture == m_ouvertures && position >= 0
        && std::size_t(position) < m_valeurs.size() && m_valeursTours[std::size_t(position)] == m_tour) {
        valeur = m_valeurs[std::size_t(position)];
        return true;
    }
    const dao::Field* champ = champA(m_parPosition, m_rs, position);
    if (!champ) return false;
    if (m_rs.Eof() || m_rs.Bof()) {
        valeur = valeurSansLigne(champ->Type());
        return true;
    }
    // A row is known by its position in the query as it was opened.
    if (m_valeursPosition != m_position || m_valeursOuverture != m_ouvertures) {
        ++m_tour;
        if (m_valeurs.size() != m_parPosition.size()) {
            m_valeurs.assign(m_parPosition.size(), vb::Variant());
            m_valeursTours.assign(m_parPosition.size(), 0);
        }
        m_valeursPosition = m_position;
        m_valeursOuverture = m_ouvertures;
    }
    const std::size_t i = std::size_t(position);
    if (m_valeursTours[i] != m_tour) {
        m_valeurs[i] = champ->Value();
        m_valeursTours[i] = m_tour;
    }
    valeur = m_valeurs[i];
    return true;
}

QByteArray SourceRequete::Position() const
{
    if (surCopie()) return signetPosition(m_copie);
    if (m_rs.Eof() || m_rs.Bof()) return {};
    return signetPosition(m_position);
}

QByteArray SourceRequete::SignetRetour() const
{
    // Going to a bookmark shows a kept row or opens the query again as a snapshot: either way the
    // forward read can come back to its own row by its position.
    return Position();
}

bool SourceRequete::RevientApresDernier()
{
    // The forward read is still past its last row: only the kept row shown goes.
    if (m_instantane || !m_rs.Eof()) return false;
    m_copie = -1;
    return true;
}

QByteArray SourceRequete::Signet() const
{
    const QByteArray signet = Position();
    if (signet.isEmpty() || surCopie() || m_instantane || m_gardees.count(m_position)) return signet;
    // A forward read cannot come back: the row is kept as it is now.
    const dao::Fields champs = m_rs.fields();
    const int n = champs.Count();
    if (m_colonnes.isEmpty())
        for (int i = 0; i < n; ++i)
            m_colonnes.insert(champs(i).Name().toLower(), i);
    // Its values as the row's reads keep them: most were read for the blocks just printed.
    std::vector<vb::Variant> valeurs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (!ChampA(i, valeurs[std::size_t(i)])) valeurs[std::size_t(i)] = champs(i).Value();
    m_gardees.emplace(m_position, std::move(valeurs));
    if (m_gardees.size() > std::size_t(GardeesMax)) m_gardees.erase(m_gardees.begin());
    return signet;
}

bool SourceRequete::VaAuSignet(const QByteArray& signet)
{
    const long position = positionSignet(signet);
    if (position < 0 || m_vide) return false;
    if (m_instantane) {
        try {
            m_rs.MoveFirst();
            if (position > 0) m_rs.Move(position);
        } catch (const vb::Erreur&) {
            return false;
        }
        m_position = position;
        return !m_rs.Eof();
    }
    if (position == m_position && !m_rs.Eof()) {
        m_copie = -1;
        return true;
    }
    if (m_gardees.count(position)) {
        m_copie = position;
        return true;
    }
    ouvreInstantane(position);
    return !m_rs.Eof();
}

vb::Variant MoteurScriptEdition::Verbe(const QString& nom, QList<vb::Variant>& args)
{
    const Etat& e = etat();
    const script::EtatScript& s = e.Script;
    if (const auto it = s.Verbes.constFind(nom); it != s.Verbes.constEnd()) return (*it)(args);
    if (nom == QLatin1String("SAUTPAGE")) FinPageCourante(); // the lines of an edition without model
    if (nom == QLatin1String("SELECTIONNEIMPRIMANTE")) {
        SelectionneImprimante(vb::CStr(args.value(0)));
        return {};
    }
    if (!args.isEmpty() && e.Modele.blocs.isEmpty() && VerbesDeBlocs.contains(nom)) {
        // No model is loaded: the block named is none of its blocks.
        vb::leveErreur(script::BlocInconnu, QStringLiteral("Bloc « %1 » inconnu").arg(premierBloc(vb::CStr(args[0]))));
    }
    vb::Variant resultat;
    VerbeDeroulement(nom, args, resultat);
    return resultat;
}

std::shared_ptr<script::Source> MoteurScriptEdition::OuvreRequete(const QString& sql)
{
    dao::Database db = baseDossier();
    if (db.isNothing()) return {};
    const QHash<QString, vb::Variant>& parametres = etat().Travail.Parametres;
    if (!SerieEditionsEnCours()) return std::make_shared<SourceRequete>(db, sql, parametres);
    // In a run of jobs, the queries a job has let go serve the next jobs asking for the same text
    // (each letter of a run reads its own account's lines): run again with the job's parameters,
    // they keep their statement, their fields and the names the script found; the same source, so
    // that the controls' fields found on it stay found.
    std::vector<std::shared_ptr<SourceRequete>>& gardees = etat().RequetesSerie;
    for (auto it = gardees.begin(); it != gardees.end(); ++it) {
        const std::shared_ptr<SourceRequete>& g = *it;
        if (g.use_count() > 1 || g->Texte() != sql || !(g->Base() == db)) continue;
        bool relancee = false;
        try {
            relancee = g->Relance(parametres);
        } catch (...) {
            // Opened afresh below, where an error that stays is the job's.
        }
        if (relancee) return g;
        gardees.erase(it);
        break;
    }
    auto nouvelle = std::make_shared<SourceRequete>(db, sql, parametres);
    if (gardees.size() < RequetesSerieMax) gardees.push_back(nouvelle);
    return nouvelle;
}

void ReposeRequetesSerie()
{
    for (const std::shared_ptr<SourceRequete>& g : etat().RequetesSerie)
        if (g.use_count() == 1) g->Repose();
}

std::shared_ptr<script::Source> MoteurScriptEdition::OuvreTable(const QString& nom)
{
    dao::Database db = baseDossier();
    const QString table = nom.trimmed();
    if (db.isNothing() || table.isEmpty() || table.size() > 64 || table.contains(u']') || table.contains(u'[')) return {};
    for (QChar c : table)
        if (c.unicode() < 32) return {};
    return std::make_shared<SourceRequete>(db, QStringLiteral("SELECT * FROM [%1]").arg(table));
}

std::shared_ptr<script::Source> MoteurScriptEdition::ListeCourante()
{
    SourceEdition* liste = etat().Travail.Source;
    if (!liste) return {};
    dao::Recordset rs = liste->JeuEnregistrements();
    if (rs.isNothing()) return {};
    return sourceDeJeu(rs.Clone());
}

bool MoteurScriptEdition::Interrompu()
{
    const Etat& e = etat();
    return e.InterruptionImpression || e.ArretUtilisateur;
}

std::unique_ptr<script::MoteurScript> creeMoteurScriptEdition()
{
    return std::make_unique<MoteurScriptEdition>();
}

} // namespace print
