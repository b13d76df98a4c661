#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace norvane {
class Database;
}

namespace norvane::contratos {

inline const QString kCabeceraInterno = QStringLiteral("<Auditor Interno>");
inline const QString kCabeceraExterno = QStringLiteral("<Auditor Externo>");

// The code list of the auditor window: an empty entry, then under each
// header the codes of that type, each written "   <code>", ascending.
struct ListaCodigos
{
    QStringList entradas{QString()};
    // The position of the external header, or the number of entries when
    // there is no external auditor: entries from here on are external.
    int numInternos = 1;

    bool sinAuditores() const { return entradas.size() <= 1; }
    // 1 for an entry at or after numInternos, else 0.
    int tipoDePosicion(int posicion) const { return posicion >= numInternos ? 1 : 0; }
};

// Reads every auditor, ordered by type and code. Throws DbError.
ListaCodigos CargaCodigos(const Database &db);

// The number the text's leading digits form, leading blanks skipped; 0 when
// it has none (headers and the empty entry).
qint64 ValorNumerico(const QString &texto);

// The first entry whose numeric value is the value; -1 when none is. An
// internal and an external auditor of one code resolve to the internal one.
int BuscarCodigo(const QStringList &entradas, qint64 valor);

// The four navigation buttons: 0 ">>", 1 ">", 2 "<", 3 "<<". From the
// position p (-1 none) to the one the button selects; headers are skipped.
int Navegar(const QStringList &entradas, int p, int boton);

struct Interventor
{
    qint64 codigo = 0;
    int tipo = 0; // 0 internal, 1 external
    QString nombre;
};

std::optional<Interventor> LeerInterventor(const Database &db, qint64 codigo, int tipo);

// The type the save stores: the option chosen, else the type loaded.
int TipoElegido(bool interno, bool externo, int tipoCargado);

// Stores the auditor under (code, chosen type) in one transaction. When the
// type changes, the row of the old type goes, its linked operator stays with
// the auditor, and the contracts that named the auditor under the old type
// name it under the new one. Throws DbError; nothing is kept then.
void RegistrarInterventor(const Database &db, qint64 codigo, int tipoCargado, int tipoElegido,
                          const QString &nombre);

} // namespace norvane::contratos
