#pragma once
// The message layouts of Firebird's client interface: the input message built from the caller's
// values, and the values read back from a fetched row (NUMERIC as exact decimal text, blobs as
// bytes or text). Internal to zoDataAccess.

#include "dataaccess/DataSet.h"
#include "dataaccess/FbClient.h"

#include <QVariant>
#include <QVariantList>

#include <vector>

namespace zo::fb {

ZoFieldType fieldTypeOf(unsigned type, int scale, int subType);

// Where and how one output column lies in the fetched message, read once per statement.
struct ColumnLayout {
    unsigned type = 0;
    int scale = 0;
    int subType = 0;
    unsigned charSet = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// The value of one column of the fetched row in buf; blobs are read through att and tra.
QVariant decodeValue(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, const ColumnLayout& c,
    const unsigned char* buf);

// The input message of a statement, built from the caller's values: each value travels in its
// own type and the database converts it to the parameter's type (a date text becomes a DATE by
// the database's own rules, never by a guess of ours).
struct InputMessage {
    Ref<IMessageMetadata> meta;
    std::vector<unsigned char> buffer;
    void* data() { return buffer.empty() ? nullptr : buffer.data(); }
};

// The layout of an input message built for some kinds of values: a statement keeps the last
// one it was run with and runs again with it while its values are of the same kinds (and its
// texts of the same lengths), without building the layout anew.
struct InputLayout {
    std::vector<unsigned> shape; // per parameter: its kind of value, and a text's charset and length
    Ref<IMessageMetadata> meta;
    unsigned length = 0;
    std::vector<unsigned> offsets, nullOffsets;
};

// Builds out from params for a statement whose input is inMeta; last is the statement's last
// layout, used again or replaced.
void buildInput(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, IMessageMetadata* inMeta,
    const QVariantList& params, bool emptyTextIsNullForNonText, InputLayout& last, InputMessage& out);

} // namespace zo::fb
