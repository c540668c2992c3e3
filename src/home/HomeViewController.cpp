#include "home/HomeViewController.h"

HomeViewController::HomeViewController(QWidget *parent) : platform::Screen(parent) {}
