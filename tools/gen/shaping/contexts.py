"""The two tables of context: the form a letter takes by the classes of its neighbours, and the
joiners the base form writes between two presentation forms. Both are fixed; each is checked
against the rule it follows."""

from generator_frame import require
from shaping.forms import FINAL, INITIAL, ISOLATED, MEDIAL, NO_FORM

# Form index (0 isolated, 1 final, 2 initial, 3 medial) by the previous neighbour's class
# (rows) and the next neighbour's class (columns), classes 0..4.
FORM_TABLE = [
    [0, 2, 0, 2, 2],
    [0, 2, 0, 2, 2],
    [1, 3, 1, 3, 3],
    [1, 3, 1, 3, 3],
    [1, 3, 1, 3, 3],
]
JOINS_FORWARD = (2, 3, 4)  # left-joining, dual-joining, join-causing
JOINS_BACKWARD = (1, 3, 4)  # right-joining, dual-joining, join-causing

# Joiner actions: 0 nothing, 1 ZWJ, 2 ZWNJ, 3 ZWJ then ZWNJ, 4 ZWNJ then ZWJ.
NOTHING, ZWJ, ZWNJ, ZWJ_ZWNJ, ZWNJ_ZWJ = range(5)
# The action by the next unit's form class (rows) and the current unit's (columns), 0..4.
JOINER_TABLE = [
    [2, 2, 3, 3, 0],
    [4, 4, 0, 0, 1],
    [2, 2, 3, 3, 0],
    [4, 4, 0, 0, 1],
    [0, 0, 1, 1, 0],
]


def form_table():
    for previous in range(5):
        for following in range(5):
            rule = (previous in JOINS_FORWARD) + 2 * (following in JOINS_BACKWARD)
            require(FORM_TABLE[previous][following] == rule,
                    "form table [%d][%d] breaks its rule" % (previous, following))
    return FORM_TABLE


def joiner_action(following, current):
    """The action the rule gives. After a form that joins forward (initial, medial): nothing
    before a form that joins backward (final, medial), ZWJ then ZWNJ before one that does not,
    ZWJ before no form. After a form that does not join forward: ZWNJ then ZWJ before a form
    that joins backward, ZWNJ before one that does not, nothing before no form. After no
    form: ZWJ before a form that joins backward, else nothing."""
    next_joins_back = following in (FINAL, MEDIAL)
    if current == NO_FORM:
        return ZWJ if next_joins_back else NOTHING
    if current in (INITIAL, MEDIAL):
        if following == NO_FORM:
            return ZWJ
        return NOTHING if next_joins_back else ZWJ_ZWNJ
    if following == NO_FORM:
        return NOTHING
    return ZWNJ_ZWJ if next_joins_back else ZWNJ


def joiner_table():
    for following in (ISOLATED, FINAL, INITIAL, MEDIAL, NO_FORM):
        for current in (ISOLATED, FINAL, INITIAL, MEDIAL, NO_FORM):
            require(JOINER_TABLE[following][current] == joiner_action(following, current),
                    "joiner table [%d][%d] breaks its rule" % (following, current))
    return JOINER_TABLE
