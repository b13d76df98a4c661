/*
 * Reads municipalities and prepares them for display. LeerMunicipios loads the department names
 * into a hash, reads the municipalities and matches the two by code. OrdenarMunicipios then sets
 * each texto and sorts by it; rows from elsewhere need nombre and departamento filled before they
 * reach it.
 */
#include "db/ListaMunicipios.h"

#include "common/LocaleColombia.h"
#include "db/SqlQuery.h"

#include <QHash>

#include <algorithm>

namespace norvane {

QList<MunicipioEnLista> LeerMunicipios(const Database &db, const QString &departamento)
{
    QHash<QString, QString> departamentos;
    {
        SqlQuery q(db, QStringLiteral("SELECT Cod_Departamento, Nombre_Departamento FROM Departamento"), "departamentos");
        q.exec();
        while (q.next())
            departamentos.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    }
    QString sql = QStringLiteral("SELECT Cod_Municipio, Nombre_Municipio FROM Municipio");
    QVariantList valores;
    if (!departamento.isEmpty()) {
        // Department 05 becomes the range 05000 to 05999, compared as text.
        sql += QStringLiteral(" WHERE Cod_Municipio >= ? AND Cod_Municipio <= ?");
        valores << QString(departamento + QStringLiteral("000")) << QString(departamento + QStringLiteral("999"));
    }
    SqlQuery q(db, sql, "lista de municipios");
    for (const QVariant &v : valores)
        q.bind(v);
    q.exec();
    QList<MunicipioEnLista> lista;
    while (q.next()) {
        MunicipioEnLista m;
        m.codigo = q.value(0).toString();
        m.nombre = q.value(1).toString();
        // The code's first two digits are the department's; an unknown one gives an empty name,
        // and the municipality is then shown without it.
        m.departamento = departamentos.value(m.codigo.trimmed().left(2));
        lista.append(m);
    }
    OrdenarMunicipios(lista);
    return lista;
}

void OrdenarMunicipios(QList<MunicipioEnLista> &lista)
{
    const QCollator orden = ordenAlfabetico();
    QHash<QString, int> veces;
    // Counting takes a pass of its own, since the first of two namesakes must already know of the
    // second. Case and outer blanks do not tell names apart.
    for (const MunicipioEnLista &m : lista)
        ++veces[m.nombre.trimmed().toUpper()];
    for (MunicipioEnLista &m : lista) {
        const bool repetido = veces.value(m.nombre.trimmed().toUpper()) > 1;
        m.texto = repetido && !m.departamento.isEmpty() ? m.nombre + QStringLiteral(" (") + m.departamento + u')'
                                                        : m.nombre;
    }
    // Sorting by texto puts namesakes in order of department; rows that compare equal keep the
    // order they came in.
    std::stable_sort(lista.begin(), lista.end(), [&orden](const MunicipioEnLista &a, const MunicipioEnLista &b) {
        return orden.compare(a.texto, b.texto) < 0;
    });
}

} // namespace norvane
