#pragma once

// The Qt classes that the window headers name only by pointer, declared once so
// that a header needs neither the widget headers nor a list of its own.
class QAbstractButton;
class QAction;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QListView;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QTreeView;
class QTreeWidget;
class QVBoxLayout;
class QWidget;
