#pragma once

#include "common/Sesion.h"
#include "common/Utilidades.h"

#include "BaseDePrueba.h"
#include "MensajesDePrueba.h"

namespace norvane::prueba {

// Base of the contract windows' tests: a database without the code-table
// seeds, the program's messages recorded (questions answered from a queue)
// and the session the windows share.
class PruebaVentana : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
    void SetUp() override
    {
        PruebaBD::SetUp();
        mensajes().limpiar();
        Inicializar(&mensajes());
    }

    static MensajesDePrueba &mensajes()
    {
        static MensajesDePrueba m;
        return m;
    }
    static QString ultimoMensaje()
    {
        return mensajes().llamadas().isEmpty() ? QString() : mensajes().llamadas().constLast().texto;
    }

    Sesion sesion;
};

} // namespace norvane::prueba
