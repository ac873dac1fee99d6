/*
  Zentoro database schema, script 11: the category ids as text.

  A sub-category names its parent by the parent's id as text (CATEGORY.PARENT_HIERARCHY). The join
  from a sub-category to its parent compares CAST(ID AS VARCHAR(11)) with that text, as the
  database compares texts (trailing blanks aside); this index serves that comparison, so the
  parent is found by one index lookup rather than by reading every category.
*/

CREATE INDEX IX_CATEGORY_ID_TEXT ON CATEGORY COMPUTED BY (CAST(ID AS VARCHAR(11)));
