#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace norvane {
class Database;
}

namespace norvane::salud {

// One entry of a filter list: the text shown and the code behind it (the
// item data of the municipality and regional lists, the hidden twin's
// entry of the others). Position 0 of every list is the empty entry.
struct EntradaLista
{
    QString texto;
    QVariant codigo;
    bool operator==(const EntradaLista &) const = default;
};
using ListaFiltro = QList<EntradaLista>;

// The municipalities of the installation's department (first two digits of
// municipioUso) by name, their code as a whole number.
ListaFiltro CargarCmbMunicipios(const Database &db, const QString &municipioUso);
// The regionals by description, their code as a whole number.
ListaFiltro CargarCmbRegional(const Database &db);
// "Institution (Municipality)" by name, the institution code as text.
ListaFiltro CargarcmbIPS(const Database &db);
// The administrators by name, their code as text.
ListaFiltro CargarcmbEAS(const Database &db);

// The position whose whole-number code equals the operator's municipality;
// -1 when none does or the operator's code is empty or not a number.
int preseleccion(const ListaFiltro &lista, const QString &municipioUsuario);

// The diagnosis lists: "Code - Name" by code after the empty entry and the
// combination entry " <Seleccionar Diagnósticos>"; the 21 groups by name
// after the empty entry; the 298 groups by name after the empty entry and
// " <Seleccionar Causas>".
ListaFiltro CargarDiagnosticos(const Database &db);
ListaFiltro CargarGrupos21(const Database &db);
ListaFiltro CargarGrupos298(const Database &db);
inline const QString kSeleccionarDiagnosticos = QStringLiteral(" <Seleccionar Diagnósticos>");
inline const QString kSeleccionarCausas = QStringLiteral(" <Seleccionar Causas>");

// Diagnoses whose name holds the text (upper-cased, "%" a wildcard, any
// other character as itself), by name: code and name.
ListaFiltro BuscarDiagnosticos(const Database &db, const QString &texto);

// A filter list as an item model: the text for display, the code under
// RolCodigo. Large lists (the diagnoses) stay in one block of memory.
class ModeloLista : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int RolCodigo = Qt::UserRole + 1;
    explicit ModeloLista(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    void setEntradas(ListaFiltro entradas);
    const ListaFiltro &entradas() const { return m_entradas; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The first position whose code equals the text exactly; -1 when none.
    int buscarCodigo(const QString &codigo) const;

private:
    ListaFiltro m_entradas;
};

} // namespace norvane::salud
