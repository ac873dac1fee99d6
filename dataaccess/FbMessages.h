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

// Builds out from params for a statement whose input is inMeta.
void buildInput(ThrowStatusWrapper& st, IAttachment* att, ITransaction* tra, IMessageMetadata* inMeta,
    const QVariantList& params, bool emptyTextIsNullForNonText, InputMessage& out);

} // namespace zo::fb
