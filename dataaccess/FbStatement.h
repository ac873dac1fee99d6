#pragma once
// A statement prepared once, and the result of running one: shared by the connection's units.
// Internal to zoDataAccess.

#include "dataaccess/FbConnection.h"
#include "dataaccess/FbMessages.h"

// A statement prepared once, with what is needed to run it and read its rows.
struct FbConnection::Statement {
    Firebird::IStatement* handle = nullptr;
    Firebird::IMessageMetadata* input = nullptr;
    Firebird::IMessageMetadata* output = nullptr;
    unsigned type = 0;
    zo::fb::ReadKind readKind = zo::fb::ReadKind::NotPlain; // of its text
    unsigned inputCount = 0;
    zo::fb::InputLayout inputLayout; // of the values it last ran with
    QVector<ZoColumn> columns;
    std::vector<zo::fb::ColumnLayout> layout;
    std::vector<unsigned char> buffer;
    quint64 lastUse = 0;
    bool busy = false; // its cursor is open (a row callback may want the same statement)
    bool abandoned = false; // its connection is lost: let go of it without a word to the server

    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement()
    {
        if (input)
            input->release();
        if (output)
            output->release();
        if (handle && abandoned) {
            handle->release();
        } else if (handle) {
            Firebird::CheckStatusWrapper st(zo::fb::master()->getStatus());
            handle->free(&st);
            if (st.getState() & Firebird::IStatus::STATE_ERRORS)
                handle->release();
            st.dispose();
        }
    }
};

struct FbConnection::Result {
    QVector<ZoColumn> columns;
    QVector<ZoDataSet::Row> rows;
    int count = 0;
    int affected = 0;
    qint64 firstRowNs = -1;
};
