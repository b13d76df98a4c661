/*
 * Inserts operators and access grants straight into Usuario and Perfil_acceso, so that tests can
 * set up states which the program's own checks would refuse.
 */
#pragma once

// Operators and profiles for the tests of the shell.

#include "common/Claves.h"
#include "db/Database.h"

#include <QString>

namespace norvane::prueba {

// The password is given in clear and stored encoded, so a test logs in with the same text it
// passed here. State 0 is an active user and 1 an inactive one; the municipality is not checked.
inline void crearUsuario(const Database &db, const QString &codigo, const QString &clave, int categoria,
                         const QString &nombre = QStringLiteral("Operador de Prueba"), int estado = 0,
                         const QString &municipio = QStringLiteral("11001"))
{
    db.ejecutar(
        QStringLiteral("INSERT INTO Usuario (Cod_Usuario, Nombre_Usuario, Passw_Usuario, Categoria_Usuario, "
                       "Estado_Usuario, Cod_Mun_Contratacion_Usuario, Institucion_Usuario) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {codigo, nombre, CodificarClave(clave), QString::number(categoria), estado, municipio, QString()});
}

// The category is written as text, as in Usuario, so the two columns hold the same form.
inline void conceder(const Database &db, int categoria, const QString &proceso, int nivel)
{
    db.ejecutar(QStringLiteral(
                    "INSERT INTO Perfil_acceso (Cod_Categoria, Cod_Proceso, Nivel_Acceso) VALUES (?, ?, ?)"),
                {QString::number(categoria), proceso, nivel});
}

} // namespace norvane::prueba
